// The window's logic without widgets: the error text of a failed run, the report text and the
// guard around the engine.
#include <stdexcept>

#include <QTest>

#include "window_logic.h"

using sorn::OutcomeKind;
using sorn::SolveOutcome;
using sorn::SolveRequest;

class WindowLogicTest : public QObject {
  Q_OBJECT

 private slots:
  void failedTextEndsWithFullStop_data() {
    QTest::addColumn<QString>("error");
    QTest::addColumn<QString>("shown");
    QTest::newRow("letter") << "Floating point division by zero" << "Floating point division by zero.";
    QTest::newRow("conversion") << "'1e' is not a valid floating point value"
                                << "'1e' is not a valid floating point value.";
    QTest::newRow("quote, code below '.'") << "'1e'" << "'1e'";
    QTest::newRow("full stop") << "Invalid floating point operation." << "Invalid floating point operation.";
    QTest::newRow("minus, code below '.'") << "a-" << "a-";
    QTest::newRow("slash, code above '.'") << "a/" << "a/.";
    QTest::newRow("parenthesis") << "(a)" << "(a)";
    QTest::newRow("non-ASCII letter") << QStringLiteral("utgåve å") << QStringLiteral("utgåve å.");
    QTest::newRow("empty") << "" << "";
  }
  void failedTextEndsWithFullStop() {
    QFETCH(QString, error);
    QFETCH(QString, shown);
    QCOMPARE(sorn::app::FailedText(error.toStdU16String()), shown);
  }

  void reportTextIsOneLineEach() {
    QCOMPARE(sorn::app::ReportText({u"Sorn:", u"x=2", u"", u"Utfall:", u"x=2"}),
             QStringLiteral("Sorn:\nx=2\n\nUtfall:\nx=2"));
    QCOMPARE(sorn::app::ReportText({}), QString());
    QCOMPARE(sorn::app::ReportText({u""}), QString());
  }

  void engineExceptionEndsTheRunFailed() {
    const auto throwing = [](const SolveRequest&) -> SolveOutcome { throw std::runtime_error("out of memory"); };
    const SolveOutcome outcome = sorn::app::RunSolve(throwing, SolveRequest{u"x=1", false});
    QVERIFY(outcome.Kind == OutcomeKind::Failed);
    QCOMPARE(QString::fromStdU16String(outcome.Text), QStringLiteral("out of memory"));
    const sorn::app::OutcomeView view = sorn::app::ViewOf(outcome, false);
    QVERIFY(view.Box.has_value());
    QCOMPARE(view.Box->Text, QStringLiteral("out of memory."));
  }

  void requestKeepsTheTextAsTyped() {
    const SolveRequest request = sorn::app::MakeSolveRequest(QStringLiteral(" 2·x = 8\t"), true);
    QVERIFY(request.Text == u" 2\u00B7x = 8\t");
    QVERIFY(request.ShowOptionalSigns);
  }
};

QTEST_GUILESS_MAIN(WindowLogicTest)
#include "window_logic_test.moc"
