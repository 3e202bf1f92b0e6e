// The FTP session against the local order server: a server that reads slowly, and one
// that closes or stops answering a kept connection.
#include <QElapsedTimer>
#include <QFileInfo>

#include <gtest/gtest.h>

#include "common/local_order_ftp.h"
#include "common/test_env.h"
#include "platform/ftp_client.h"

TEST(FtpClient, ASlowServerIsJudgedByWhatItTookNotByWhatWaitsInBuffers) {
  // About 100 KB a second, so that 600 KB take six seconds, three times the low-speed time.
  testenv::LocalOrderFtp ftp({"--slow", "100000"});
  ASSERT_TRUE(ftp.running());
  QByteArray bytes(600 * 1024, '\0');
  for (qsizetype i = 0; i < bytes.size(); ++i) bytes[i] = char((i * 7919) >> 5);
  const QString file = testenv::NewDir("ftp-slow") + "/big.bin";
  testenv::WriteFile(file, bytes);
  vb::FtpOptions options;
  options.lowSpeedSeconds = 2;
  vb::FtpSession session({"127.0.0.1", ftp.port(), "albumsubmit", "mintorac842"}, options);
  qint64 takenAt90 = -1;  // what the server held when the client had handed over 90%
  const vb::FtpResult r = session.Upload(file, "big.bin", [&](int percent) {
    if (percent >= 90 && takenAt90 < 0) takenAt90 = QFileInfo(ftp.root() + "/big.bin").size();
    return true;
  });
  EXPECT_TRUE(r.ok) << r.error.toStdString();
  EXPECT_EQ(testenv::ReadFile(ftp.root() + "/big.bin"), bytes);
  // With everything queued in the client the server would hold about nothing when 90% is
  // reported, seconds before the end. A transfer that hands over its last tenth and hears
  // the server's confirmation in one step reports no percentage above 90 at all (seen
  // under load); that is no queueing.
  if (takenAt90 >= 0) {
    EXPECT_GE(takenAt90, 128 * 1024);
  }
}

TEST(FtpClient, AKeptConnectionTheServerClosedOrLeftSilentCostsTheNextFileNoAttempt) {
  // The server confirms a.bin (226) and then closes the connection at the next command,
  // or leaves every command on it unanswered, while a new connection is served. A file
  // the server refuses on the kept connection is a failed attempt all the same.
  struct Case {
    QStringList args;
    bool firstCallSends;  // b.bin goes with the first call
    int logins;           // after b.bin went
  } cases[] = {
      {{"--close-after-226"}, true, 2},
      {{"--silent-after-226"}, true, 2},
      {{"--fail", "b.bin:1"}, false, 1},
  };
  const QString dir = testenv::NewDir("ftp-kept");
  testenv::WriteFile(dir + "/a.bin", "first");
  testenv::WriteFile(dir + "/b.bin", "second");
  vb::FtpOptions options;
  options.responseTimeoutSeconds = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.join(' ').toStdString());
    testenv::LocalOrderFtp ftp(c.args);
    ASSERT_TRUE(ftp.running());
    vb::FtpSession session({"127.0.0.1", ftp.port(), "albumsubmit", "mintorac842"}, options);
    vb::FtpResult r = session.Upload(dir + "/a.bin", "a.bin");
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_EQ(ftp.Logins(), 1);
    r = session.Upload(dir + "/b.bin", "b.bin");
    EXPECT_EQ(r.ok, c.firstCallSends) << r.error.toStdString();
    EXPECT_FALSE(r.cancelled);
    if (!r.ok) r = session.Upload(dir + "/b.bin", "b.bin");
    EXPECT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_EQ(ftp.Logins(), c.logins);
    EXPECT_EQ(testenv::ReadFile(ftp.root() + "/b.bin"), "second");
  }

  // A session ending after the server fell silent does not wait for its goodbye.
  testenv::LocalOrderFtp ftp({"--silent-after-226"});
  ASSERT_TRUE(ftp.running());
  options.responseTimeoutSeconds = 60;
  QElapsedTimer ending;
  {
    vb::FtpSession last({"127.0.0.1", ftp.port(), "albumsubmit", "mintorac842"}, options);
    ASSERT_TRUE(last.Upload(dir + "/a.bin", "c.bin").ok);
    ending.start();
  }
  EXPECT_LT(ending.elapsed(), 30000);  // a hang would last the full minute
}
