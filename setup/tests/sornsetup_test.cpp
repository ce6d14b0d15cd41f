// SornSetup, run as a program: a copy of the built installer in a fresh folder writes the finished
// Sorn and the user agreement next to itself, replaces older copies, and on a failure reports the
// file it could not write without leaving anything half-written behind; none of it needs a display.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

const QStringList kInstalled = {u"Brukaravtale.txt"_s, u"Sorn.exe"_s, u"SornSetup"_s};

QByteArray ReadAll(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  return file.readAll();
}

bool WriteAll(const QString& path, const QByteArray& data) {
  QFile file(path);
  return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(data) == data.size();
}

// Everything in `folder`, hidden entries included, sorted by name.
QStringList Entries(const QString& folder) {
  return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

struct Run {
  bool Finished = false;  // exited by itself, not crashed
  int ExitCode = -1;
  QString Errors;
};

// The environment with failures going to stderr instead of a box, so a failing run can never
// wait for a click.
QProcessEnvironment ErrorsToStderr() {
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert(u"SORNSETUP_ERRORS_TO_STDERR"_s, u"1"_s);
  environment.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
  return environment;
}

// Starts `program` in `workingFolder`.
Run RunSetup(const QString& program, const QString& workingFolder,
             const QProcessEnvironment& environment = ErrorsToStderr()) {
  QProcess process;
  process.setProcessEnvironment(environment);
  process.setWorkingDirectory(workingFolder);
  process.start(program, {});
  Run run;
  run.Finished = process.waitForFinished(120'000) && process.exitStatus() == QProcess::NormalExit;
  if (!run.Finished) process.kill();
  run.ExitCode = process.exitCode();
  run.Errors = QString::fromLocal8Bit(process.readAllStandardError());
  return run;
}

}  // namespace

class SornSetupTest : public QObject {
  Q_OBJECT

 private:
  QTemporaryDir root_;

  // A fresh folder under the test's temporary root, by its canonical path.
  QString NewFolder(const QString& name) {
    QDir(root_.path()).mkpath(name);
    return QFileInfo(QDir(root_.path()).filePath(name)).canonicalFilePath();
  }

  // A fresh folder holding nothing but a copy of the built installer; empty on failure.
  QString NewInstallerFolder(const QString& name) {
    const QString folder = NewFolder(name);
    const QString copy = QDir(folder).filePath(u"SornSetup"_s);
    if (!QFile::copy(QStringLiteral(SORNSETUP_FILE), copy)) return {};
    QFile::setPermissions(copy, QFile::permissions(QStringLiteral(SORNSETUP_FILE)));
    return folder;
  }

  static void ExpectSornWritten(const QString& folder) {
    const QString sorn = QDir(folder).filePath(u"Sorn.exe"_s);
    const QByteArray written = ReadAll(sorn);
    QVERIFY(!written.isEmpty());
    QVERIFY2(written == ReadAll(QStringLiteral(SORN_FILE)), "Sorn.exe differs from the built Sorn");
    QVERIFY2(QFileInfo(sorn).permissions().testFlag(QFileDevice::ExeOwner), "Sorn.exe is not executable");
  }

  static void ExpectAgreementWritten(const QString& folder) {
    const QByteArray written = ReadAll(QDir(folder).filePath(u"Brukaravtale.txt"_s));
    QCOMPARE(written, ReadAll(QStringLiteral(BRUKARAVTALE_FILE)));
    // Five lines each ended by CR LF, Windows-1252 (å ø æ as single bytes), no byte-order mark.
    QVERIFY(!written.startsWith("\xEF\xBB\xBF"));
    QCOMPARE(written.count("\r\n"), 5);
    QCOMPARE(written.count('\n'), 5);
    QCOMPARE(written.count('\r'), 5);
    QVERIFY(written.endsWith("\r\n"));
    QVERIFY(written.contains('\xE5') && written.contains('\xF8') && written.contains('\xE6'));
    QVERIFY2(!written.contains('\xC3'), "the agreement looks UTF-8 encoded");
  }

 private slots:
  void initTestCase() { QVERIFY(root_.isValid()); }

  // Started through a link from another folder, in yet another working folder, it writes into
  // the folder of its own program file, and nowhere else.
  void writesBothFilesIntoItsOwnFolder() {
    const QString folder = NewInstallerFolder(u"own/installer"_s);
    QVERIFY(!folder.isEmpty());
    const QString elsewhere = NewFolder(u"own/elsewhere"_s);
    const QString working = NewFolder(u"own/working"_s);
    const QString link = QDir(elsewhere).filePath(u"SornSetup"_s);
    QVERIFY(QFile::link(QDir(folder).filePath(u"SornSetup"_s), link));

    const Run run = RunSetup(link, working);
    QVERIFY2(run.Finished, "SornSetup did not exit by itself");
    QCOMPARE(run.ExitCode, 0);

    QCOMPARE(Entries(folder), kInstalled);
    ExpectSornWritten(folder);
    ExpectAgreementWritten(folder);
    QCOMPARE(Entries(elsewhere), QStringList({u"SornSetup"_s}));
    QCOMPARE(Entries(working), QStringList());
  }

  // Run again over files already there (here made different and not executable), it replaces both.
  void replacesExistingFiles() {
    const QString folder = NewInstallerFolder(u"again"_s);
    QVERIFY(!folder.isEmpty());
    const QString program = QDir(folder).filePath(u"SornSetup"_s);
    QCOMPARE(RunSetup(program, folder).ExitCode, 0);

    const QString sorn = QDir(folder).filePath(u"Sorn.exe"_s);
    QVERIFY(WriteAll(sorn, "gammal Sorn"));
    QVERIFY(QFile::setPermissions(sorn, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    QVERIFY(WriteAll(QDir(folder).filePath(u"Brukaravtale.txt"_s), "gammal avtale"));

    const Run run = RunSetup(program, folder);
    QVERIFY2(run.Finished, "SornSetup did not exit by itself");
    QCOMPARE(run.ExitCode, 0);
    QCOMPARE(Entries(folder), kInstalled);
    ExpectSornWritten(folder);
    ExpectAgreementWritten(folder);
  }

  void reportsTheFileItCannotWrite_data() {
    QTest::addColumn<QString>("blocked");      // a folder of this name stands in the way
    QTest::addColumn<QStringList>("written");  // the files written before the failure
    QTest::newRow("program file") << u"Sorn.exe"_s << QStringList();
    QTest::newRow("agreement") << u"Brukaravtale.txt"_s << QStringList({u"Sorn.exe"_s});
  }

  // The error names the file's full name; nothing after the failure is written, nothing
  // temporary is left behind, and the run does not end as a success.
  void reportsTheFileItCannotWrite() {
    QFETCH(QString, blocked);
    QFETCH(QStringList, written);
    const QString folder = NewInstallerFolder(u"blocked/"_s + QTest::currentDataTag());
    QVERIFY(!folder.isEmpty());
    QVERIFY(QDir(folder).mkdir(blocked));

    const Run run = RunSetup(QDir(folder).filePath(u"SornSetup"_s), folder);
    QVERIFY2(run.Finished, "SornSetup did not exit by itself");
    QVERIFY(run.ExitCode != 0);
    const QString named = u'"' + QDir(folder).filePath(blocked) + u'"';
    QVERIFY2(run.Errors.contains(named), qPrintable(run.Errors));

    QStringList expected = written;
    expected << blocked << u"SornSetup"_s;
    expected.sort();
    QCOMPARE(Entries(folder), expected);
    QCOMPARE(Entries(QDir(folder).filePath(blocked)), QStringList());
    if (written.contains(u"Sorn.exe"_s)) ExpectSornWritten(folder);
  }

  void needsNoDisplay_data() {
    QTest::addColumn<QString>("display");   // DISPLAY; empty: unset
    QTest::addColumn<QString>("platform");  // QT_QPA_PLATFORM; empty: unset
    QTest::addColumn<bool>("blocked");      // a folder named Sorn.exe stands in the way
    QTest::newRow("no display") << QString() << QString() << false;
    QTest::newRow("no display, failing") << QString() << QString() << true;
    QTest::newRow("unreachable display, failing") << u":65535"_s << QString() << true;
    QTest::newRow("offscreen platform, failing") << QString() << u"offscreen"_s << true;
  }

  // Without a display that can show the error box, and without the stderr switch, the job is done
  // all the same, and a failure goes to stderr with status 1 instead of aborting or waiting for a
  // click nobody can give.
  void needsNoDisplay() {
    QFETCH(QString, display);
    QFETCH(QString, platform);
    QFETCH(bool, blocked);
    const QString folder = NewInstallerFolder(u"headless/"_s + QTest::currentDataTag());
    QVERIFY(!folder.isEmpty());
    if (blocked) QVERIFY(QDir(folder).mkdir(u"Sorn.exe"_s));

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const QString& name :
         {u"DISPLAY"_s, u"WAYLAND_DISPLAY"_s, u"QT_QPA_PLATFORM"_s, u"SORNSETUP_ERRORS_TO_STDERR"_s}) {
      environment.remove(name);
    }
    if (!display.isEmpty()) environment.insert(u"DISPLAY"_s, display);
    if (!platform.isEmpty()) environment.insert(u"QT_QPA_PLATFORM"_s, platform);

    const Run run = RunSetup(QDir(folder).filePath(u"SornSetup"_s), folder, environment);
    QVERIFY2(run.Finished, "SornSetup did not exit by itself");
    if (blocked) {
      QCOMPARE(run.ExitCode, 1);
      const QString named = u'"' + QDir(folder).filePath(u"Sorn.exe"_s) + u'"';
      QVERIFY2(run.Errors.contains(named), qPrintable(run.Errors));
    } else {
      QCOMPARE(run.ExitCode, 0);
      QCOMPARE(Entries(folder), kInstalled);
      ExpectSornWritten(folder);
      ExpectAgreementWritten(folder);
    }
  }
};

QTEST_GUILESS_MAIN(SornSetupTest)
#include "sornsetup_test.moc"
