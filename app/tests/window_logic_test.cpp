// The window's logic without widgets: the error text of a failed run, the report text, the
// guard around the engine and the saved report.
#include <csignal>
#include <stdexcept>

#include <sys/resource.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTranslator>

#include "report_file.h"
#include "toolkit_translations.h"
#include "window_logic.h"

using sorn::OutcomeKind;
using sorn::SolveOutcome;
using sorn::SolveRequest;

class WindowLogicTest : public QObject {
  Q_OBJECT

 private slots:
  // The rows show a full stop added after a last character whose code is above '.' (a letter, "/",
  // "å"). Quote, minus, parenthesis and full stop are left as they are, and empty text stays
  // empty.
  void failedTextEndsWithFullStop_data() {
    QTest::addColumn<QString>("error");
    QTest::addColumn<QString>("shown");
    QTest::newRow("letter") << "Floating point division by zero"
                            << "Floating point division by zero.";
    QTest::newRow("conversion") << "'1e' is not a valid floating point value"
                                << "'1e' is not a valid floating point value.";
    QTest::newRow("quote, code below '.'") << "'1e'"
                                           << "'1e'";
    QTest::newRow("full stop") << "Invalid floating point operation."
                               << "Invalid floating point operation.";
    QTest::newRow("minus, code below '.'") << "a-"
                                           << "a-";
    QTest::newRow("slash, code above '.'") << "a/"
                                           << "a/.";
    QTest::newRow("parenthesis") << "(a)"
                                 << "(a)";
    QTest::newRow("non-ASCII letter") << QStringLiteral("utgåve å") << QStringLiteral("utgåve å.");
    QTest::newRow("empty") << ""
                           << "";
  }
  void failedTextEndsWithFullStop() {
    QFETCH(QString, error);
    QFETCH(QString, shown);
    QCOMPARE(sorn::app::FailedText(error.toStdU16String()), shown);
  }

  // Lines are joined with "\n" and no trailing break. An empty list and a single empty line both
  // give an empty string.
  void reportTextIsOneLineEach() {
    QCOMPARE(sorn::app::ReportText({u"Sorn:", u"x=2", u"", u"Utfall:", u"x=2"}),
             QStringLiteral("Sorn:\nx=2\n\nUtfall:\nx=2"));
    QCOMPARE(sorn::app::ReportText({}), QString());
    QCOMPARE(sorn::app::ReportText({u""}), QString());
  }

  // RunSolve turns the thrown exception into a Failed outcome carrying what(). ViewOf then shows
  // it in a box with a full stop added.
  void engineExceptionEndsTheRunFailed() {
    const auto throwing = [](const SolveRequest&) -> SolveOutcome { throw std::runtime_error("out of memory"); };
    const SolveOutcome outcome = sorn::app::RunSolve(throwing, SolveRequest{u"x=1", false});
    QVERIFY(outcome.Kind == OutcomeKind::Failed);
    QCOMPARE(QString::fromStdU16String(outcome.Text), QStringLiteral("out of memory"));
    const sorn::app::OutcomeView view = sorn::app::ViewOf(outcome, false);
    QVERIFY(view.Box.has_value());
    QCOMPARE(view.Box->Text, QStringLiteral("out of memory."));
  }

  // The leading blank, the tab and "·" all survive: the request holds the text as typed.
  void requestKeepsTheTextAsTyped() {
    const SolveRequest request = sorn::app::MakeSolveRequest(QStringLiteral(" 2·x = 8\t"), true);
    QVERIFY(request.Text == u" 2\u00B7x = 8\t");
    QVERIFY(request.ShowOptionalSigns);
  }

  // "x=" plus 77 ones plus an emoji is cut before the emoji's high surrogate, never between its
  // two halves.
  void reportFileNameIsTheEquationMadeSafe_data() {
    QTest::addColumn<QString>("equation");
    QTest::addColumn<QString>("name");
    QTest::newRow("plain") << "3+x=5"
                           << "3+x=5.txt";
    QTest::newRow("power, root, division") << "x/2=9\\3:1"
                                           << "x_2=9_3_1.txt";
    QTest::newRow("other characters no system allows") << "a*b?\"<>|"
                                                       << "a_b_____.txt";
    QTest::newRow("multiplication sign and letters kept") << "2·x=8 å"
                                                          << "2·x=8 å.txt";
    QTest::newRow("line breaks, tab and other controls dropped") << "\r\n3+x=5\r\n\t\x7f"
                                                                 << "3+x=5.txt";
    QTest::newRow("blanks and dots trimmed") << " ..x=1. \n"
                                             << "x=1.txt";
    QTest::newRow("empty") << ""
                           << "rapport.txt";
    QTest::newRow("nothing left") << " . \n"
                                  << "rapport.txt";
    QTest::newRow("cut to 80 characters")
        << "x=" + QStringLiteral("1+").repeated(100) << "x=" + QStringLiteral("1+").repeated(39) + ".txt";
    QTest::newRow("cut, never inside a character")
        << "x=" + QString(77, u'1') + QStringLiteral("\U0001F600=1") << "x=" + QString(77, u'1') + ".txt";
  }
  void reportFileNameIsTheEquationMadeSafe() {
    QFETCH(QString, equation);
    QFETCH(QString, name);
    QCOMPARE(sorn::app::ReportFileName(equation), name);
  }

  void savedReportIsUtf8WithEveryLineEnded_data() {
    QTest::addColumn<QString>("report");
    QTest::addColumn<QByteArray>("content");
    QTest::newRow("report") << "Sorn:\nx/2=9\n\nUtfall:\nx=3" << QByteArray("Sorn:\nx/2=9\n\nUtfall:\nx=3\n");
    QTest::newRow("last line ended already") << "x=3\n" << QByteArray("x=3\n");
    QTest::newRow("non-ASCII") << QStringLiteral("2·x=8 utgåve") << QByteArray("2\xC2\xB7x=8 utg\xC3\xA5ve\n");
    QTest::newRow("empty") << "" << QByteArray();
  }
  void savedReportIsUtf8WithEveryLineEnded() {
    QFETCH(QString, report);
    QFETCH(QByteArray, content);
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("rapport.txt"));
    // The older, longer content shows the file is replaced whole, with no tail left from the old
    // text.
    WriteFile(path, "an older, longer report that is replaced whole\n");
    QCOMPARE(sorn::app::SaveReport(path, report), std::nullopt);
    QCOMPARE(ReadFile(path), content);
    // Hidden files are listed too, so a leftover temporary file would fail the comparison.
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("rapport.txt")});
  }

  // A write that fails halfway (the file size limit stands in for a full disk) leaves the older
  // file as it was and no temporary file behind.
  void failedSaveWritesNothingHalf() {
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("rapport.txt"));
    WriteFile(path, "older\n");
    const QString report = QStringLiteral("+(+(1)++(1))=+(2)\n").repeated(20000);  // 360,000 bytes

    rlimit old{};
    QCOMPARE(getrlimit(RLIMIT_FSIZE, &old), 0);
    rlimit small = old;
    // The 100,000-byte limit is below the 360,000-byte report, so the write fails partway through.
    small.rlim_cur = 100000;
    // SIGXFSZ would end the process by default. Ignored, it lets the write fail with an error
    // instead.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
    const std::optional<QString> error = sorn::app::SaveReport(path, report);
    // The limit and the signal handler are restored before any check, so a failing check that
    // returns early cannot leave them changed.
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);

    QVERIFY(error.has_value());
    QVERIFY2(error->startsWith(QStringLiteral("Rapporten vart ikkje lagra i «%1».\n").arg(path)), qPrintable(*error));
    // "Unknown error" is the device's error text when no reason was set.
    QVERIFY2(!error->endsWith(QStringLiteral("Unknown error")), "the system's reason is given");
    QCOMPARE(ReadFile(path), QByteArray("older\n"));
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("rapport.txt")});
  }

  void saveIntoAMissingFolderFails() {
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("missing/rapport.txt"));
    const std::optional<QString> error = sorn::app::SaveReport(path, QStringLiteral("x=1"));
    QVERIFY(error.has_value());
    QVERIFY(error->startsWith(QStringLiteral("Rapporten vart ikkje lagra i «%1».\n").arg(path)));
    QVERIFY(error->size() > path.size() + 32);  // the system's reason follows
    // Nothing is created, not even the missing folder.
    QVERIFY(QDir(folder.path()).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
  }

  void toolkitTextsAreNynorskWhenTheirFileIsThere() {
    // The folder is the toolkit's translations path.
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    QVERIFY2(QFile::exists(folder + QStringLiteral("/qtbase_nn.qm")),
             "qtbase_nn.qm is missing: tools/setup.sh installs qt6-translations-l10n");
    QTranslator* translator = sorn::app::InstallToolkitTranslations(*QCoreApplication::instance());
    QVERIFY(translator != nullptr);
    // The translator is parented to the application, which owns it.
    QCOMPARE(translator->parent(), QCoreApplication::instance());
    QCOMPARE(QCoreApplication::translate("QLineEdit", "&Paste"), QStringLiteral("&Lim inn"));
    QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Avbryt"));
    // A text with no translation comes back unchanged.
    QCOMPARE(QCoreApplication::translate("QLineEdit", "a text no file has"), QStringLiteral("a text no file has"));
    // It is removed and deleted so the second half starts with no translator installed.
    QCoreApplication::removeTranslator(translator);
    delete translator;

    QTemporaryDir empty;
    QVERIFY(empty.isValid());
    // A folder without the file gives nullptr and leaves no translator behind as a child.
    QCOMPARE(sorn::app::InstallToolkitTranslations(*QCoreApplication::instance(), empty.path()), nullptr);
    QCOMPARE(QCoreApplication::instance()->findChildren<QTranslator*>().size(), 0);
    QCOMPARE(QCoreApplication::translate("QLineEdit", "&Paste"), QStringLiteral("&Paste"));
  }

 private:
  static void WriteFile(const QString& path, const QByteArray& content) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(content), content.size());
  }
  static QByteArray ReadFile(const QString& path) {
    QFile file(path);
    // A missing file reads as "(missing)", so even the "empty" row, which expects no bytes, fails
    // if the file is gone.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
  }
};

// A QCoreApplication without widgets runs the slots.
QTEST_GUILESS_MAIN(WindowLogicTest)
#include "window_logic_test.moc"
