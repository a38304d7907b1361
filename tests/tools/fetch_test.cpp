// fetch.exe against a local server (fetch_server.py) serving the collection's real sample files:
// the pinned file is stored; for every fault, one clear line, a non-zero status, and nothing left.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <QDir>
#include <QProcess>
#include <QRegularExpression>

#include "support/scratch_folder.h"
#include "support/tool_run.h"

namespace {

const QString kShared = COLLECTION_SHARED;
const QString kPath = "tnt.wad/1.9-to-anthology.vcdiff";  // the sample's largest file, 21795 bytes
const QString kTarget = "patches/tnt.wad/1.9-to-anthology.vcdiff";

class Fetch : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // The proxies the system may name are not for the local server.
    for (const char* proxy : {"http_proxy", "https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"}) unsetenv(proxy);
    server_ = new QProcess;
    server_->start("python3", {FETCH_SERVER, kShared + "/collection-sample"});
    while (!server_->canReadLine() && server_->waitForReadyRead(30000)) {
    }
    const QStringList ports = QString(server_->readLine()).trimmed().split(' ');
    if (ports.size() != 2) ADD_FAILURE() << "the test server did not start: " << server_->readAllStandardError().toStdString();
    http_ = "http://127.0.0.1:" + ports.value(0);
  }
  static void TearDownTestSuite() {
    server_->kill();
    server_->waitForFinished();
    delete server_;
  }
  // The sample's size and SHA-256 as the collection's own list gives them.
  static QStringList arguments(const QString& source) {
    QFile list(kShared + "/collection-files.tsv");
    EXPECT_TRUE(list.open(QIODevice::ReadOnly)) << "no " << qPrintable(list.fileName());
    for (const QString& line : QString(list.readAll()).split('\n'))
      if (line.startsWith(kPath + '\t')) return QStringList{source, kTarget} + line.split('\t').mid(1);
    return {};
  }

  static inline QProcess* server_;
  static inline QString http_;
};

TEST_F(Fetch, StoresThePinnedFileFromAServerOrAFolderAndNeverReplacesOne) {
  for (const QString& source : {http_ + "/good/" + kPath, kShared + "/collection-sample/" + QString(kPath).replace('/', '\\')}) {
    SCOPED_TRACE(source.toStdString());
    ScratchFolder folder;
    const ToolResult stored = runTool(builtTool("fetch.exe"), arguments(source));
    EXPECT_EQ(stored.code, 0) << stored.err.toStdString();
    EXPECT_EQ(runTool("cmp", {kShared + "/collection-sample/" + kPath, kTarget}).code, 0);
    EXPECT_EQ(runTool("find", {"-mindepth", "1"}).out, "./patches\n./patches/tnt.wad\n./" + kTarget.toUtf8() + "\n");
    EXPECT_TRUE(QRegularExpression("^0 21795\n(\\d+ 21795\n)*21795 21795\n$").match(stored.out).hasMatch()) << stored.out.toStdString();

    const ToolResult again = runTool(builtTool("fetch.exe"), arguments(source));
    EXPECT_EQ(again.code, 2);
    EXPECT_EQ(again.err, kTarget + " is already there: I do not replace it.\n");
  }
  for (const QStringList& bad : {QStringList{http_, "a", "-1", QString(64, 'a')}, {http_, "a", "", QString(64, 'a')}, {http_, "a", "1", QString(64, 'A')}, {"ftp://x/y", "a", "1", QString(64, 'a')}}) {
    EXPECT_EQ(runTool(builtTool("fetch.exe"), bad).code, 2) << bad.join(' ').toStdString();
  }
}

TEST_F(Fetch, EachFaultSaysWhatHappenedAndLeavesNothing) {
  // Without a network of their own (a namespace with no interface up), no name leaves the machine.
  const QStringList offline{"unshare", "-rn"};
  const bool canGoOffline = runTool("unshare", {"-rn", "true"}).code == 0;
  const QString untrusted = "^The server's certificate is not signed by an authority this computer trusts\\.\n$";
  // What runs the tool, the source, the environment, the exit status and the line it says.
  const std::tuple<QStringList, QString, QStringList, int, QString> cases[] = {
      {{}, http_ + "/changed/" + kPath, {}, 1, "^What came is not the collection's file: its SHA-256 differs\\.\n$"},
      {{}, http_ + "/short/" + kPath, {}, 1, "^What came is not the collection's file: it is 10897 bytes, not 21795\\.\n$"},
      {{}, http_ + "/long/" + kPath, {}, 1, "^What came is not the collection's file: the server offers 21796 bytes, not 21795, for http://\\S+\n$"},
      {{}, http_ + "/endless/" + kPath, {}, 1, "^What came is not the collection's file: it runs past its 21795 bytes\\.\n$"},
      {{}, http_ + "/html/" + kPath, {}, 1, "^The server sent a web page, not the collection's file, for http://\\S+\n$"},
      // A password in the address is never said.
      {{}, QString(http_).replace("//", "//player:secret@") + "/status/404/" + kPath, {}, 1,
       "^The server answered 404 \\(Not Found\\) for http://127.0.0.1:\\d+/status/404/" + kPath + "\n$"},
      {{}, http_ + "/to-http/" + kPath, {}, 1, "^The server sent me on from http://\\S+ to an address that is not https://: I do not follow it\\.\n$"},
      {{}, http_ + "/to-https/" + kPath, {}, 2, untrusted},  // followed to the secure server, and refused there
      {{}, http_ + "/drop/" + kPath, {}, 2, "^The connection to 127.0.0.1 broke off after 10897 of 21795 bytes\\.\n$"},
      {{}, http_ + "/stall/" + kPath, {"WADWRIGHT_FETCH_STALL_SECONDS=2"}, 2, "^No byte has come for 2 seconds: I gave up\\.\n$"},
      // tcpmux's port: no one serves it.
      {{}, "http://127.0.0.1:1/" + kPath, {}, 2, "^I cannot reach the server 127.0.0.1: it does not answer, or this computer is offline\\.\n$"},
      {{}, "http://127.0.0.1:1/" + kPath, {"http_proxy=http://player:secret@127.0.0.1:9", "no_proxy=example.org"}, 2,
       "^I cannot reach the proxy server 127.0.0.1:9 \\(http_proxy\\): it does not answer\\.\n$"},
      {{}, "http://127.0.0.1:1/" + kPath, {"http_proxy=http://127.0.0.1:9", "no_proxy=example.org,127.0.0.1"}, 2, "^I cannot reach the server 127.0.0.1:"},
      {offline, "https://patches.invalid/" + kPath, {}, 2, "^I cannot find the server patches.invalid: its name is unknown, or this computer is offline\\.\n$"},
      {offline, "https://192.0.2.1/" + kPath, {}, 2, "^I cannot reach the server 192.0.2.1: it does not answer, or this computer is offline\\.\n$"},
      // A disk that fills while the file comes: writing past a limit on file sizes fails alike.
      {{"prlimit", "--fsize=8192", "--"}, http_ + "/good/" + kPath, {}, 2, "^I could not write " + kTarget + ": File too large\\.\n$"},
      {{}, kShared + "/collection-sample/tnt.wad/missing.vcdiff", {}, 1, "^There is no file \\S+/missing.vcdiff\n$"},
      {{}, kShared + "/collection-sample/tnt.wad/README.txt", {}, 1, "^What came is not the collection's file: \\S+ is 1436 bytes, not 21795\\.\n$"},
      {{}, kShared + "/collection-sample/tnt.wad", {}, 1, "^\\S+/tnt.wad is not a file\\.\n$"},
      {{}, "/dev/zero", {}, 1, "^/dev/zero is a device, not a file\\.\n$"},
  };
  for (const auto& [wrapper, source, environment, code, message] : cases) {
    SCOPED_TRACE(source.toStdString());
    if (wrapper == offline && !canGoOffline) continue;
    ScratchFolder folder;
    QStringList command = wrapper + QStringList{builtTool("fetch.exe")} + arguments(source);
    const ToolResult result = ToolRun(command.takeFirst(), command, environment).wait();
    EXPECT_EQ(result.code, code);
    EXPECT_TRUE(QRegularExpression(message).match(result.err).hasMatch()) << result.err.toStdString();
    EXPECT_TRUE(QRegularExpression("^0 21795\n(\\d+ 21795\n)*$").match(result.out).hasMatch()) << result.out.toStdString();
    EXPECT_EQ(folder.entries(), QStringList{});
  }
  if (!canGoOffline) GTEST_SKIP() << "no network namespace here: an unknown name and no network were left out";
}

TEST_F(Fetch, OnAFullDiskItRefusesBeforeFetching) {
  ScratchFolder folder;
  if (!folder.mountSmall()) GTEST_SKIP() << "cannot mount a small file system here (it needs root)";
  folder.write("filler", QByteArray(1024 * 1024 - 12 * 1024, 'x'));
  const ToolResult result = runTool(builtTool("fetch.exe"), arguments(http_ + "/good/" + kPath));
  EXPECT_EQ(result.code, 2);
  EXPECT_TRUE(result.err.startsWith("I cannot store " + kTarget.toUtf8() + ": the new file would take 21795 bytes")) << result.err.toStdString();
  EXPECT_EQ(folder.entries(), QStringList{"filler"});
}

// Ended by a signal while it waits on a stalled server: a status that says so, and nothing left.
TEST_F(Fetch, SignalsEndItAndLeaveNothing) {
  const int unnamed = open(qPrintable(QDir::tempPath()), O_TMPFILE | O_WRONLY, 0600);
  if (unnamed >= 0) close(unnamed);
  for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGKILL}) {
    if (signal == SIGKILL && unnamed < 0) continue;  // only an unnamed file vanishes when we are killed
    SCOPED_TRACE(signal);
    ScratchFolder folder;
    QProcess fetch;
    fetch.start(builtTool("fetch.exe"), arguments(http_ + "/stall/" + kPath));
    QByteArray progress;  // read as it comes, a line maybe in two parts
    while (!progress.contains("10897 21795") && fetch.waitForReadyRead(20000)) progress += fetch.readAllStandardOutput();
    ASSERT_TRUE(progress.contains("10897 21795")) << "the stalled half never came";
    kill(pid_t(fetch.processId()), signal);
    ASSERT_TRUE(fetch.waitForFinished(20000));
    EXPECT_EQ(fetch.exitStatus() == QProcess::CrashExit, signal == SIGKILL);
    EXPECT_EQ(fetch.exitCode(), signal == SIGKILL ? SIGKILL : 128 + signal);  // Qt gives a killing signal as the code
    // No folder is made before the whole file has come.
    EXPECT_EQ(folder.entries(), QStringList{});
  }
}

}  // namespace
