// What an order by upload sends, before anything is sent: the refusals, the folders,
// each local file with its remote name, the count the pictures run up to and the
// notification's values.
#include <gtest/gtest.h>

#include "order/upload_plan.h"

using namespace order;

namespace {

// "local -> remote" for each file, the shown name after a "|" when it differs from
// the local file's name, and "*" for a counted picture.
QStringList Steps(const UploadPlan& p) {
  QStringList l;
  for (const UploadStep& s : p.files) {
    QString line = s.local + " -> " + s.remote;
    // A shown name is appended only when it is not the local path's last segment, so in every
    // expected step here the shown name equals the local file's own name, case included (the step
    // for _2.JPG carries no "|").
    if (!s.local.endsWith("/" + s.shown)) line += " | " + s.shown;
    if (s.picture) line += " *";
    l << line;
  }
  return l;
}

// Holds the parsed album and an OrderAlbum whose doc points at this object's own doc member, so a
// copy of the OrderAlbum stays valid only while this Album lives, and copying the Album itself
// would leave the copy pointing at the original's document.
struct Album {
  vb::XmlDoc doc;
  OrderAlbum a;
  explicit Album(const QString& root, const QString& name = "Trip 2") {
    // A template that fails to parse fails the test, but the Album is still built.
    EXPECT_TRUE(doc.loadXml(root));
    a.doc = &doc;
    a.albumsDir = "/albums/";
    a.albumName = name;
    a.coverType = "B";
  }
};

// Uses 01.jpg (the album's background), 02.jpg (a page's), _1.jpg, _2.jpg, photo.jpg
// and _5.jpg in a fixed picture.
const QString kTrip =
    "<ALBUM BACKGROUND=\"01.jpg\" PAGETYPE=\"20A4\" PICCOUNT=\"%1\">"
    "<PAGE NR=\"1\" BACKGROUND=\"02.jpg\"><PICTURE FILE=\"_1.jpg\"/><PICTURE FILE=\"_2.jpg\"/>"
    "<PICTURE FILE=\"photo.jpg\"/><PICTURE FILE=\"\"/><FIXED_PICTURE FILE=\"_5.JPG\"/></PAGE>"
    "<PAGE NR=\"2\" BACKGROUND=\"White.jpg\"/></ALBUM>";

// The album file goes beside the stamp folder as "<mail>/<stamp>.aml", not inside it, and is the
// first step of every plan that starts.
const QString kAml = "/albums/Trip 2/Trip 2.aml -> jan@x.nl/20260314090501.aml";

}  // namespace

TEST(UploadPlan, FoldersThenTheAlbumFileThenTheUsedPicturesUnderLowerCaseNames) {
  // The listing is what the album folder holds; a matching file is sent under its lower-case name,
  // so "_2.JPG" meets the album's "_2.jpg" and the album's "_5.JPG" meets "_5.jpg". Steps follow
  // the listing, not the album. photo.jpg is not sent although a PICTURE names it, and neither is
  // White.jpg, page 2's background, nor 02.png, _3.jpg or 03.jpg.
  struct Case {
    const char* what;
    QStringList listing;
    QStringList steps;
  } cases[] = {
      {"no picture file: the album file alone", {"Trip 2.aml", "notes.txt"}, {kAml}},
      {"in listing order; unused, foreign and non-jpg files stay home",
       {"_2.JPG", "Trip 2.aml", "photo.jpg", "_3.jpg", "01.jpg", "02.png", "_1.jpg", "03.jpg", "notes.txt"},
       {kAml, "/albums/Trip 2/_2.JPG -> jan@x.nl/20260314090501/_2.jpg *",
        "/albums/Trip 2/01.jpg -> jan@x.nl/20260314090501/01.jpg *",
        "/albums/Trip 2/_1.jpg -> jan@x.nl/20260314090501/_1.jpg *"}},
      {"a page's background and a fixed picture",
       {"02.jpg", "_5.jpg", "White.jpg"},
       {kAml, "/albums/Trip 2/02.jpg -> jan@x.nl/20260314090501/02.jpg *",
        "/albums/Trip 2/_5.jpg -> jan@x.nl/20260314090501/_5.jpg *"}},
  };
  // One album with PICCOUNT 12 serves every case; only the listing changes.
  Album trip(kTrip.arg(12));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const UploadPlan p = PlanUpload(trip.a, {"Jan", "Smit", "jan@x.nl"}, "20260314090501", c.listing);
    ASSERT_TRUE(p.start);
    // Folders carry a leading "/", while the files' remote names have none.
    EXPECT_EQ(p.folders, QStringList({"/jan@x.nl", "/jan@x.nl/20260314090501"}));
    EXPECT_EQ(Steps(p), c.steps);
  }
}

TEST(UploadPlan, ThePicturesAreCountedAgainstAPositivePicCountElseAgainstAHundred) {
  // The total is PICCOUNT only when it reads as a positive whole number; "", "0", "-3", "twelve"
  // and "12.5" all give 100. The listing is empty, so the total does not depend on any file being
  // sent.
  for (auto [piccount, total] :
       {std::pair{"12", 12}, {"1", 1}, {"", 100}, {"0", 100}, {"-3", 100}, {"twelve", 100}, {"12.5", 100}}) {
    Album trip(kTrip.arg(piccount));
    EXPECT_EQ(PlanUpload(trip.a, {"Jan", "Smit", "jan@x.nl"}, "20260314090501", {}).total, total) << piccount;
  }
}

TEST(UploadPlan, TheNotificationCarriesTheCustomerTheStampAndTheAlbumAsTheyAre) {
  // An album name with "&" and "'" tests that these characters reach the note and the local path
  // unescaped.
  Album trip(kTrip.arg(3), "Jan & Co's");
  const UploadPlan p = PlanUpload(trip.a, {"Jan & Co", "Smit+Zo", "jan@x.nl"}, "20260314090501", {});
  const Notification& n = p.note;
  // The page type comes from the album's PAGETYPE and the cover from the Album's coverType "B";
  // the version is set by PlanUpload itself.
  EXPECT_EQ(
      QStringList({n.mail, n.first, n.last, n.stamp, n.pageType, n.cover, n.albumName, n.version}),
      QStringList({"jan@x.nl", "Jan & Co", "Smit+Zo", "20260314090501", "20A4", "B", "Jan & Co's", "2.9a"}));
  EXPECT_EQ(Steps(p), QStringList({"/albums/Jan & Co's/Jan & Co's.aml -> jan@x.nl/20260314090501.aml"}));
}

// Each case spoils exactly one input; both addresses holding a "/" are refused.
TEST(UploadPlan, AnEmptyDetailAnInvalidAddressOrNoAlbumStartsNothing) {
  Album trip(kTrip.arg(3));
  struct Case {
    CustomerDetails who;
    QString albumsDir, albumName;
    bool doc;
  } cases[] = {
      {{"", "Smit", "a@b.c"}, "/albums/", "Trip 2", true},
      {{"Jan", "", "a@b.c"}, "/albums/", "Trip 2", true},
      {{"Jan", "Smit", ""}, "/albums/", "Trip 2", true},
      // The address names the remote folders.
      {{"Jan", "Smit", "../a@b.c"}, "/albums/", "Trip 2", true},
      {{"Jan", "Smit", "a/b@c.d"}, "/albums/", "Trip 2", true},
      {{"Jan", "Smit", "a@b.c"}, "", "Trip 2", true},
      {{"Jan", "Smit", "a@b.c"}, "/albums/", "", true},
      {{"Jan", "Smit", "a@b.c"}, "/albums/", "Trip 2", false},
  };
  for (const Case& c : cases) {
    // The copy keeps the parsed document and cover type, so only the field a case changes differs
    // from a good album.
    OrderAlbum a = trip.a;
    a.albumsDir = c.albumsDir;
    a.albumName = c.albumName;
    if (!c.doc) a.doc = nullptr;
    // The listing holds a used picture, so an empty plan can only come from the refusal.
    const UploadPlan p = PlanUpload(a, c.who, "20260314090501", {"_1.jpg"});
    EXPECT_FALSE(p.start) << c.who.first.toStdString() << "|" << c.who.last.toStdString() << "|"
                          << c.who.mail.toStdString() << "|" << c.albumsDir.toStdString() << "|"
                          << c.albumName.toStdString() << "|" << c.doc;
    // A refused plan is empty as well, not just marked as not started.
    EXPECT_TRUE(p.folders.isEmpty());
    EXPECT_TRUE(p.files.empty());
  }
}
