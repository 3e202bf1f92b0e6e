// The wizard's rules: the codes it composes, the leaf counts it offers, the limits of
// the pages dialog and the moves between its windows.
#include <gtest/gtest.h>

#include "wizard/wizard_flow.h"
#include "wizard/wizard_rules.h"

using namespace wizard;

// Worked example: option 1 with 10 leaves, front side only, composes 10A5R, and its cover H passes
// through; option 4's format is A4P, so its code ends in P even with cover H.
TEST(WizardRules, PageTypeComposedFromLeavesFormatAndSides) {
  struct Case {
    int formatOption;
    const char* leaves;
    bool frontOnly;
    const char* code;
    const char* cover;
  };
  const Case cases[] = {
      {4, "20", false, "20A4P", "H"},  // every default
      {1, "10", true, "10A5R", "H"},   // A5 with cover H, 10 leaves, front side only
      {5, "40", true, "40LUXR", "H"}, {2, "30", false, "30A4", "P"},
      {3, "30", false, "30A4", "H"},  {0, "20", false, "20A5", "P"},
  };
  for (const Case& c : cases) {
    const FormatChoice& f = AlbumFormatChoice(c.formatOption);
    // The code is the leaf count, then the format, then R when only the front side is printed.
    const QString code = ComposePageType(c.leaves, f.format, c.frontOnly);
    EXPECT_EQ(code, c.code) << c.formatOption;
    // For an album code the format's own cover letter is handed back unchanged.
    EXPECT_EQ(CoverForProduct(code, f.cover), c.cover) << c.code;
  }
}

TEST(WizardRules, OnlyAlbumsAreHandedTheirCover) {
  // Cards, posters, calendars and samples are given no cover letter, even when H is passed.
  for (const char* code : {"CRD1", "CRD2", "CRD3", "POSTER", "POSTERP", "KAL", "KALP", "SAMPLE"})
    EXPECT_EQ(CoverForProduct(code, "H"), "") << code;
  for (const char* code : {"20A4", "10A5R", "30A4P", "50LUX"})
    EXPECT_EQ(CoverForProduct(code, "P"), "P") << code;
}

TEST(WizardRules, LeafCountsByFormatAndCover) {
  const QStringList four{"10", "20", "30", "40"};
  // A5 with cover P drops the 10-leaf count; LUX adds 50.
  EXPECT_EQ(LeafCounts("A5", "P"), (QStringList{"20", "30", "40"}));
  EXPECT_EQ(LeafCounts("A5", "H"), four);
  EXPECT_EQ(LeafCounts("A4", "P"), four);
  EXPECT_EQ(LeafCounts("A4", "H"), four);
  EXPECT_EQ(LeafCounts("A4P", "H"), four);
  EXPECT_EQ(LeafCounts("LUX", "H"), (QStringList{"10", "20", "30", "40", "50"}));
}

// Pages count sides: two per leaf for double-sided, one for single, so 40 pages double-sided is 20
// leaves; at the largest count Add is off and removal is preselected, at the smallest Remove is
// off.
TEST(WizardRules, PagesDialogLimits) {
  struct Case {
    bool single;
    const char* format;
    const char* cover;
    int pages;
    bool add, remove, removeSelected;
  };
  const Case cases[] = {
      {false, "A4", "H", 40, true, true, false},    // 20A4
      {false, "A4", "P", 80, false, true, true},    // 40A4
      {false, "LUX", "H", 80, true, true, false},   // 40LUX
      {false, "LUX", "H", 100, false, true, true},  // 50LUX
      {false, "A4", "H", 20, true, false, false},   // 10A4
      {false, "A5", "P", 40, true, false, false},   // 20A5 cover P
      {false, "A5", "", 40, true, false, false},    // 20A5 without cover letter
      {false, "A5", "H", 40, true, true, false},    // 20A5 cover H
      {true, "A5", "P", 20, true, false, false},    // 20A5R cover P
      {true, "A4P", "H", 40, false, true, true},    // 40A4PR
      {true, "LUX", "H", 50, false, true, true},    // 50LUXR
      {true, "LUX", "H", 10, true, false, false},   // 10LUXR
      {false, "A4P", "H", 60, true, true, false},   // neither limit
      {true, "A4", "H", 30, true, true, false},
  };
  for (const Case& c : cases) {
    const PagesChoice r = PagesDialogChoice(c.single, c.format, c.cover, c.pages);
    EXPECT_EQ(r.addEnabled, c.add) << c.format << c.pages << c.single;
    EXPECT_EQ(r.removeEnabled, c.remove) << c.format << c.pages << c.single;
    EXPECT_EQ(r.removeSelected, c.removeSelected) << c.format << c.pages << c.single;
  }
  // One step of the dialog is 10 leaves: 20 pages double-sided, 10 single.
  EXPECT_EQ(PagesStep(false), 20);
  EXPECT_EQ(PagesStep(true), 10);
}

TEST(WizardRules, StartMonthIsTheSelectedIndexOrTheCurrentMonth) {
  // The selected index is zero-based, so index 0 gives month 1; -1, no selection, gives the
  // current month passed in.
  EXPECT_EQ(StartMonthText(0, 7), "1");
  EXPECT_EQ(StartMonthText(11, 7), "12");
  EXPECT_EQ(StartMonthText(2, 7), "3");
  EXPECT_EQ(StartMonthText(-1, 7), "7");
}

TEST(WizardRules, PricePages) {
  // The arguments are partner, language, product kind and the partner's page; the language matches
  // regardless of case.
  EXPECT_EQ(PricePage("product", "NL", "albums", "x"), "http://www.albumstudio.example/prijs_albums.htm");
  EXPECT_EQ(PricePage("product", "fr", "calendars", "x"),
            "http://www.albumstudio.example/prix_calendriers.htm");
  // Cards have no price page of their own for this partner.
  EXPECT_EQ(PricePage("product", "de", "cards", "x"), "");
  // An empty kind, as on the poster step, falls back to the partner's page.
  EXPECT_EQ(PricePage("product", "nl", "", "partner"), "partner");  // the poster step
  // For quend the partner's page is used whatever the kind.
  EXPECT_EQ(PricePage("quend", "nl", "albums", "partner"), "partner");
  EXPECT_EQ(PricePage("studio", "en", "cards", ""), "");
}

TEST(WizardFlow, MovesBetweenWindows) {
  // One choices object is reused; each case sets only Type and Kalp, and the quend flag is passed
  // alongside.
  WizardChoices c;
  using S = Step;
  using E = StepExit;
  struct Case {
    Step from;
    StepExit exit;
    int type;
    bool kalp;
    bool quend;
    Step to;
  };
  // Worked example: Next on the calendar format window goes straight to Create without KALP and to
  // the calendar start window with it; the sample window leads to its calendar step only for
  // quend.
  const Case cases[] = {
      {S::New1, E::Next, kAlbum, true, false, S::New2A},
      {S::New1, E::Next, kCalendar, true, false, S::New2KAL},
      {S::New1, E::Next, kCard, true, false, S::New2K},
      {S::New1, E::Next, kPoster, true, false, S::New2POSTER},
      {S::New1, E::Back, kAlbum, true, false, S::Manager},
      {S::New2A, E::Next, kAlbum, true, false, S::New3A},
      {S::New2A, E::Back, kAlbum, true, false, S::New1},
      {S::New3A, E::Next, kAlbum, true, false, S::Create},
      {S::New3A, E::Back, kAlbum, true, false, S::New2A},
      {S::New2K, E::Next, kCard, true, false, S::Create},
      {S::New2POSTER, E::Back, kPoster, true, false, S::New1},
      {S::New2KAL, E::Next, kCalendar, false, false, S::Create},
      {S::New2KAL, E::Next, kCalendar, true, false, S::New3KAL},
      {S::New3KAL, E::Back, kCalendar, true, false, S::New2KAL},
      {S::New3KAL, E::Next, kCalendar, true, false, S::Create},
      {S::Sample, E::Next, kAlbum, true, false, S::NewSample},
      {S::Sample, E::Back, kAlbum, true, false, S::Manager},
      {S::NewSample, E::Next, kAlbum, true, false, S::Create},
      {S::NewSample, E::Next, kAlbum, true, true, S::NewSampleKal},
      {S::NewSampleKal, E::Next, kAlbum, true, true, S::Create},
  };
  for (const Case& k : cases) {
    c.Type = k.type;
    c.Kalp = k.kalp;
    EXPECT_EQ(NextStep(k.from, k.exit, c, k.quend), k.to) << int(k.from) << " " << int(k.exit);
  }
  // Cancel, or a close box, ends the wizard from every window.
  for (Step s : {S::Manager, S::Sample, S::NewSample, S::NewSampleKal, S::New1, S::New2A, S::New3A, S::New2K,
                 S::New2POSTER, S::New2KAL, S::New3KAL})
    EXPECT_EQ(NextStep(s, E::Cancel, c, false), S::Done) << int(s);
  // The start dialog's options.
  for (int option = 0; option < 3; ++option) {
    // The start dialog's option 0 starts a new album, 1 opens a file and 2 opens a listed album.
    c.ManagerOption = option;
    EXPECT_EQ(NextStep(S::Manager, E::Next, c, false), option == 0   ? S::New1
                                                       : option == 1 ? S::OpenFile
                                                                     : S::OpenListed);
  }
}
