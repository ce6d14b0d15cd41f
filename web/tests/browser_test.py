"""The page of sorn-web in headless Chromium: solving with Enter, the refusal beside the field with the part it
points at marked, the value without the cuts, an equation in the address, the character buttons, the About dialog,
keyboard use, a phone-wide screen, and no error in the console.

Usage: browser_test.py --server path/to/sorn-web
"""
import argparse
import os
import sys
import unittest
import urllib.parse

from selenium.common.exceptions import NoAlertPresentException
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys
from selenium.webdriver.support.ui import WebDriverWait

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from browser import Chromium, SornWeb  # noqa: E402

SERVER = None
WAIT_SECONDS = 15


class Page(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.server = SornWeb(SERVER, "--threads", "2")
        try:
            cls.browser = Chromium()
        except Exception:
            cls.server.stop()
            raise
        cls.driver = cls.browser.driver

    @classmethod
    def tearDownClass(cls):
        cls.browser.quit()
        status = cls.server.stop()
        if status != 0:
            raise AssertionError("sorn-web ended with status %d after SIGTERM" % status)

    def setUp(self):
        self.driver.get_log("browser")  # what earlier tests left
        self.expected_error = None  # a part of the one console error a test provokes on purpose
        self.open("")

    def tearDown(self):
        # The page loads its script, style and icon under default-src 'self' and makes no error: a blocked inline
        # script or style, a failed fetch or a script error would be logged here.
        errors = [entry["message"] for entry in self.driver.get_log("browser") if entry["level"] == "SEVERE"
                  and not (self.expected_error and self.expected_error in entry["message"])]
        self.assertEqual(errors, [])

    # ---- helpers ----

    def open(self, query):
        self.driver.get(self.server.url + query)
        self.wait_for(lambda d: d.execute_script("return document.readyState") == "complete")

    def wait_for(self, condition, message=""):
        return WebDriverWait(self.driver, WAIT_SECONDS).until(condition, message)

    def find(self, selector):
        return self.driver.find_element(By.CSS_SELECTOR, selector)

    def field(self):
        return self.find("#sorn-text")

    def report_text(self):
        return self.driver.execute_script("return document.getElementById('report').textContent")

    def solve_by_enter(self, equation):
        field = self.field()
        field.clear()
        field.send_keys(equation + Keys.ENTER)

    def wait_for_report(self, outcome_line):
        self.wait_for(lambda d: ("Utfall:\n" + outcome_line + "\n") in self.report_text(),
                      "no report with " + outcome_line)

    # ---- the tests ----

    def test_enter_solves_and_shows_the_report_and_the_steps_view(self):
        self.solve_by_enter("3+x=5")
        self.wait_for_report("x=2")
        self.assertTrue(self.find("#result").is_displayed())
        self.assertTrue(self.report_text().startswith("Sorn:\n3+x=5\n\nSkaping:\n"))
        self.assertFalse(self.find("#message").is_displayed())
        # The Steg view opens first: each step typeset as MathML with its caption, the result large.
        steps = self.find("#view-steps")
        self.assertTrue(steps.is_displayed())
        self.assertFalse(self.find("#view-report").is_displayed())
        self.assertEqual([part.text for part in steps.find_elements(By.CSS_SELECTOR, ".part h2")],
                         ["Skaping", "Rekning", "Utfall"])
        self.assertEqual(self.driver.execute_script(
            "return document.querySelector('#view-steps .outcome math').textContent"), "x=2")
        self.assertGreaterEqual(len(steps.find_elements(By.CSS_SELECTOR, ".steps li math")), 4)
        captions = [caption.text for caption in steps.find_elements(By.CSS_SELECTOR, ".caption")]
        self.assertIn("Sornet som skapinga byrjar med.", captions)
        # Both views are in the page after the solve; the one not shown is hidden, not missing.
        self.find("#tab-report").click()
        self.assertTrue(self.find("#view-report").is_displayed())
        self.assertFalse(steps.is_displayed())
        self.find("#tab-steps").click()
        self.assertTrue(steps.is_displayed())
        # The result is announced, and the equation is kept in the address.
        self.assertEqual(self.find("#announce").get_attribute("aria-live"), "polite")
        self.assertEqual(self.find("#announce").get_attribute("textContent"), "Utfall: x=2")
        self.assertTrue(self.driver.current_url.endswith("/?sorn=3%2Bx%3D5"), self.driver.current_url)

    def test_a_root_is_typeset_as_a_root_in_the_steps(self):
        self.solve_by_enter("x\\2=3")
        self.wait_for_report("x=9")
        roots = self.driver.execute_script(
            "return document.querySelectorAll('#view-steps msqrt, #view-steps mroot').length")
        self.assertGreaterEqual(roots, 1)
        self.assertEqual(self.driver.execute_script(
            "return document.querySelector('#view-steps .outcome math').textContent"), "x=9")

    def test_the_steps_view_is_built_from_the_answers_steps_as_math_elements_only(self):
        # An answer with steps, given to the page in place of the server's: one step as MathML, one whose MathML
        # carries an event handler and a script, one whose "MathML" is HTML, and the result.
        math = '<math xmlns="http://www.w3.org/1998/Math/MathML">%s</math>'
        answer = {"Kind": "Reported", "Text": "",
                  "ReportLines": ["Sorn:", "x\\2=3", "", "Utfall:", "x=9", "", "Oppløysing:"],
                  "Steps": {
                      "Skaping": [
                          {"Line": "x\\2=3", "Kind": "Start", "Caption": "Sornet",
                           "MathML": math % "<mroot><mi>x</mi><mn>2</mn></mroot><mo>=</mo><mn>3</mn>"},
                          {"Line": "x=3/2", "Kind": "Move", "Caption": "Flytt rota",
                           "MathML": math % ('<mi onclick="document.title=\'hacked\'">x</mi><mo>=</mo>'
                                             '<script xmlns="http://www.w3.org/1999/xhtml">document.title="hacked"'
                                             '</script><msup><mn>3</mn><mn>2</mn></msup>')}],
                      "Rekning": [{"Line": "<b>9</b>", "Kind": "Value", "Caption": "",
                                   "MathML": "<b xmlns='http://www.w3.org/1999/xhtml'>9</b>"}],
                      "Utfall": {"Line": "x=9", "Value": "9", "MathML": math % "<mi>x</mi><mo>=</mo><mn>9</mn>"}}}
        # Parsing the hostile MathML, even in a document of its own, makes Chromium report the event handler as
        # blocked by the page's policy; it is then removed before the formula enters the page.
        self.expected_error = "Executing inline event handler violates the following Content Security Policy"
        self.driver.execute_script(
            "const answer = arguments[0];"
            "window.fetch = async () => new Response(JSON.stringify(answer),"
            "  {status: 200, headers: {'Content-Type': 'application/json'}});", answer)
        self.solve_by_enter("x\\2=3")
        self.wait_for_report("x=9")
        view = self.find("#view-steps")
        self.assertTrue(view.is_displayed(), "an answer with steps opens on the Steg view")
        count = lambda selector: self.driver.execute_script(
            "return document.querySelectorAll(arguments[0]).length", selector)
        self.assertEqual(count("#view-steps math"), 3)
        self.assertEqual(count("#view-steps mroot"), 1)
        self.assertEqual(count("#view-steps msup"), 1)
        self.assertEqual(count("#view-steps script, #view-steps b, #view-steps [onclick]"), 0)
        self.assertEqual(self.driver.execute_script(
            "return document.querySelector('#view-steps math').namespaceURI"), "http://www.w3.org/1998/Math/MathML")
        rekning = view.find_elements(By.CSS_SELECTOR, ".part")[1]
        self.assertEqual(rekning.find_element(By.TAG_NAME, "h2").text, "Rekning")
        self.assertEqual(rekning.find_element(By.CSS_SELECTOR, ".formula").text, "<b>9</b>")
        self.assertEqual([c.text for c in view.find_elements(By.CSS_SELECTOR, ".caption")], ["Sornet", "Flytt rota"])
        self.assertEqual(count("#view-steps .outcome math"), 1)
        self.assertEqual(self.driver.title, "Sorn")

        # An answer without steps: the Steg view says so plainly, and the report is shown.
        del answer["Steps"]
        answer["ReportLines"][4] = "x=8"
        self.driver.execute_script(
            "const answer = arguments[0];"
            "window.fetch = async () => new Response(JSON.stringify(answer),"
            "  {status: 200, headers: {'Content-Type': 'application/json'}});", answer)
        self.solve_by_enter("x=8")
        self.wait_for_report("x=8")
        self.assertEqual(view.get_attribute("textContent"), "Dette svaret har ingen steg. Sjå rapporten.")

    def test_a_refusal_or_failure_is_shown_beside_the_field_and_keeps_the_report(self):
        self.solve_by_enter("x/2=9")
        self.wait_for_report("x=3")
        self.solve_by_enter("x=1.2.3")
        message = self.find("#message")
        self.wait_for(lambda d: message.is_displayed(), "no refusal shown")
        self.assertEqual(self.find("#message-caption").text, "Feilmelding")
        self.assertEqual(self.find("#message-text").text, "Det skal kun vere eitt stikk i tal.")
        self.assertEqual(message.get_attribute("role"), "alert")
        self.assertEqual(self.field().get_attribute("aria-invalid"), "true")
        with self.assertRaises(NoAlertPresentException):
            self.driver.switch_to.alert.text
        self.assertIn("Utfall:\nx=3\n", self.report_text())

        # A failure likewise, captioned "Sorn", its text ended with a full stop.
        self.solve_by_enter("x=1:0")
        self.wait_for(lambda d: self.find("#message-caption").text == "Sorn", "no failure shown")
        self.assertEqual(self.find("#message-text").text, "Floating point division by zero.")

        self.solve_by_enter("x+1=3")
        self.wait_for_report("x=2")
        self.assertFalse(message.is_displayed())
        self.assertIsNone(self.field().get_attribute("aria-invalid"))

    def test_a_refusal_marks_the_part_it_points_at_until_the_equation_changes(self):
        field = self.field()
        message_text = self.find("#message-text")
        where = self.find("#message-where")
        field.send_keys("x=1.2.3+4")
        self.find("#solve").click()  # the focus leaves the field; the refusal brings it back to show the selection
        self.wait_for(lambda d: where.is_displayed(), "no mark shown")
        self.assertEqual(self.find("#message-caption").text, "Feilmelding")
        self.assertEqual(message_text.text, "Det skal kun vere eitt stikk i tal.")
        self.assertEqual(self.driver.switch_to.active_element, field)
        self.assertEqual(self.driver.execute_script(
            "const f = arguments[0]; return [f.selectionStart, f.selectionEnd,"
            " f.value.slice(f.selectionStart, f.selectionEnd)]", field), [2, 7, "1.2.3"])
        # Under the message, the equation with the same characters marked, as text.
        self.assertEqual(where.get_attribute("textContent"), "x=1.2.3+4")
        self.assertEqual([mark.text for mark in where.find_elements(By.TAG_NAME, "mark")], ["1.2.3"])

        # The positions count the text as typed, blanks and characters outside the Basic Multilingual Plane too.
        for typed, part, start, end in (("  x = 1..2 ", "1..2", 6, 10),
                                        ("😀x=1.2.3", "😀", 0, 2)):
            self.driver.execute_script("arguments[0].value = arguments[1]", field, typed)
            field.send_keys(Keys.ENTER)
            self.wait_for(lambda d: where.get_attribute("textContent") == typed, "no mark in " + typed)
            self.assertEqual(self.driver.execute_script(
                "return [arguments[0].selectionStart, arguments[0].selectionEnd]", field), [start, end])
            self.assertEqual(self.find("#message-where mark").get_attribute("textContent"), part)

        # Editing the equation takes the mark away and leaves the message.
        field.send_keys(Keys.END, "5")
        self.assertFalse(where.is_displayed())
        self.assertTrue(message_text.is_displayed())

        # A rule about the whole equation marks nothing, and the mark of the refusal before it is gone.
        self.solve_by_enter("x=1.2.3+4")
        self.wait_for(lambda d: where.is_displayed(), "no mark shown")
        self.solve_by_enter("x+1")
        self.wait_for(lambda d: message_text.text == "Sornet skal ha eitt likheitsteikn.", "no refusal shown")
        self.assertFalse(where.is_displayed())
        self.assertEqual(self.driver.execute_script("return document.querySelectorAll('mark').length"), 0)

    def test_an_equation_edited_while_its_refusal_is_on_the_way_is_not_marked(self):
        # The answer comes when the test releases it, after the field has changed.
        self.driver.execute_script(
            "window.fetch = () => new Promise((resolve) => { window.release = () => resolve(new Response("
            "  JSON.stringify({Kind: 'Refused', Text: 'Det skal kun vere eitt stikk i tal.', ReportLines: [],"
            "                  At: {Start: 2, End: 7}}),"
            "  {status: 200, headers: {'Content-Type': 'application/json'}})); });")
        self.solve_by_enter("x=1.2.3+4")
        self.wait_for(lambda d: d.execute_script("return typeof window.release === 'function'"), "no request sent")
        self.field().send_keys("0")
        self.driver.execute_script("window.release()")
        self.wait_for(lambda d: self.find("#message").is_displayed(), "no refusal shown")
        self.assertEqual(self.find("#message-text").text, "Det skal kun vere eitt stikk i tal.")
        self.assertFalse(self.find("#message-where").is_displayed())
        self.assertEqual(self.driver.execute_script(
            "const f = arguments[0]; return [f.value, f.selectionStart, f.selectionEnd]", self.field()),
            ["x=1.2.3+40", 10, 10])

    def test_what_x_is_without_the_cuts_is_shown_when_the_cuts_changed_it(self):
        uncut = self.find("#message-uncut")
        # A failure only the cuts caused: the value without them under the failure.
        self.solve_by_enter("x=1:(0.0001·1)")
        self.wait_for(lambda d: uncut.is_displayed(), "no value without the cuts shown")
        self.assertEqual(self.find("#message-caption").text, "Sorn")
        self.assertEqual(self.find("#message-text").text, "Floating point division by zero.")
        self.assertEqual(uncut.text, "Utan avkorting: x = 10000")
        # A failure the cuts did not cause says nothing more.
        self.solve_by_enter("x=1:0")
        self.wait_for(lambda d: not uncut.is_displayed(), "the value of the equation before still shown")
        self.assertEqual(self.find("#message-text").text, "Floating point division by zero.")

        # A result the cuts changed: the value without them under the result in the Steg view; none otherwise.
        for equation, outcome, caption in (("2:7=x:7", "x=1.995", "Utan avkorting: x = 2"),
                                           ("x/3/3=2", "x=1.079", "Utan avkorting: x = 1.08005973889231"),
                                           ("x=1+2", "x=3", None)):
            self.solve_by_enter(equation)
            self.wait_for_report(outcome)
            result = self.find("#view-steps").find_elements(By.CSS_SELECTOR, ".part")[-1]
            self.assertEqual(result.find_element(By.TAG_NAME, "h2").text, "Utfall")
            self.assertEqual(self.driver.execute_script(
                "return arguments[0].querySelector('.outcome math').textContent", result), outcome)
            shown = [line.text for line in result.find_elements(By.CSS_SELECTOR, ".outcome + .uncut")]
            self.assertEqual(shown, [caption] if caption else [], equation)
            self.assertEqual(self.driver.execute_script(
                "return document.querySelectorAll('#view-steps .uncut').length"), 1 if caption else 0, equation)
            self.assertFalse(uncut.is_displayed())

    def test_an_equation_in_the_address_opens_solved(self):
        self.open("?sorn=" + urllib.parse.quote("(3+x)·2=8", safe=""))
        self.wait_for_report("x=1")
        self.assertEqual(self.field().get_attribute("value"), "(3+x)·2=8")
        self.open("?sorn=" + urllib.parse.quote("x\\2=3", safe="") + "&valfrie=1")
        self.wait_for_report("+(x)=+(9)")
        self.assertTrue(self.find("#signs").is_selected())

    def test_character_buttons_append_at_the_end_and_name_their_operation(self):
        field = self.field()
        field.send_keys("x")
        field.send_keys(Keys.HOME)  # the caret at the start: a button still appends at the end
        for caption in ("=", "2", "·", "3"):
            self.driver.find_element(By.XPATH, "//div[@class='keys']/button[text()='%s']" % caption).click()
        self.assertEqual(field.get_attribute("value"), "x=2·3")
        self.assertEqual(self.driver.switch_to.active_element, field)
        self.assertEqual(self.driver.execute_script("return arguments[0].selectionStart", field), 5)
        field.send_keys(Keys.ENTER)
        self.wait_for_report("x=6")

        keys = self.driver.find_elements(By.CSS_SELECTOR, ".keys button")
        self.assertEqual([key.text for key in keys], list("+-·:/\\=0123456789.()"))
        # Each operation's accessible name says what it is; its tool tip says it with an example, as the window's.
        names = {key.text: key.accessible_name for key in keys}
        tips = {key.text: key.get_attribute("title") for key in keys}
        for caption, name, tip in (("/", "/ opphøgjing (potens)", "/ — opphøgjing (potens): 3/2 = 9"),
                                   ("\\", "\\ nedhøgjing (rot)", "\\ — nedhøgjing (rot): 9\\2 = 3"),
                                   (":", ": deling", ": — deling: 6:2 = 3"),
                                   ("·", "· gonging", "· — gonging: 3·2 = 6")):
            self.assertEqual(names[caption], name)
            self.assertEqual(tips[caption], tip)
        self.assertEqual(names["7"], "7")
        self.assertEqual(tips["7"], "7 — enkelttal")
        self.assertEqual(self.find("#solve").text, "Sorn")
        self.assertEqual(self.find("label.signs").text, "Valfrie teikn")

    def test_the_about_dialog_opens_and_closes(self):
        about = self.find("#about")
        self.find("#about-open").click()
        self.wait_for(lambda d: about.is_displayed())
        self.assertEqual(self.find("#about-text").text, "Sorn. 1. utgåve.")
        self.find("#about-close").click()
        self.wait_for(lambda d: not about.is_displayed())
        # By keyboard: Enter on "Om" opens it, Escape closes it.
        self.find("#about-open").send_keys(Keys.ENTER)
        self.wait_for(lambda d: about.is_displayed())
        self.driver.switch_to.active_element.send_keys(Keys.ESCAPE)
        self.wait_for(lambda d: not about.is_displayed())

    def test_keyboard_alone_solves_and_switches_views(self):
        self.field().send_keys("2·x=8" + Keys.ENTER)
        self.wait_for_report("x=4")
        selected = self.find("[role=tab][aria-selected=true]")
        selected.send_keys(Keys.ARROW_RIGHT if selected.get_attribute("id") == "tab-steps" else Keys.ARROW_LEFT)
        now = self.driver.switch_to.active_element
        self.assertEqual(now.get_attribute("role"), "tab")
        self.assertNotEqual(now.get_attribute("id"), selected.get_attribute("id"))
        self.assertEqual(now.get_attribute("aria-selected"), "true")
        self.assertTrue(self.find("#" + now.get_attribute("aria-controls")).is_displayed())
        # Tab order from the field: the buttons are reachable, the hidden panel is not.
        self.field().click()
        reached = []
        for _ in range(30):
            self.driver.switch_to.active_element.send_keys(Keys.TAB)
            reached.append(self.driver.switch_to.active_element.get_attribute("id") or
                           self.driver.switch_to.active_element.text)
        for expected in ("+", "9", ")", "solve", "signs", "about-open"):
            self.assertIn(expected, reached)

    def test_a_phone_wide_screen_shows_everything_without_sideways_scrolling(self):
        self.browser.emulate(360, 740, True)
        try:
            self.open("?sorn=" + urllib.parse.quote("(((x-8)\\2)·6)+10=40", safe=""))
            self.wait_for_report("x=33")
            width = self.driver.execute_script("return document.documentElement.scrollWidth")
            self.assertLessEqual(width, 360)
            for element in self.driver.find_elements(By.CSS_SELECTOR, "button, input, label.signs"):
                if element.get_attribute("role") == "tab" or element.get_attribute("id") == "about-close":
                    continue
                box = element.rect
                self.assertTrue(element.is_displayed(), element.get_attribute("outerHTML"))
                self.assertLessEqual(box["x"] + box["width"], 360, element.get_attribute("outerHTML"))
                if element.tag_name == "button":
                    self.assertGreaterEqual(box["height"], 32, element.get_attribute("outerHTML"))
            # A long refused equation, marked under its message, wraps there.
            refused = "x=" + "+".join(["12345.678"] * 8) + "+1.2.3"
            self.open("?sorn=" + urllib.parse.quote(refused, safe=""))
            self.wait_for(lambda d: self.find("#message-where").is_displayed(), "no mark shown")
            self.assertEqual(self.find("#message-where mark").text, "1.2.3")
            self.assertLessEqual(self.driver.execute_script("return document.documentElement.scrollWidth"), 360)
        finally:
            self.driver.execute_cdp_cmd("Emulation.clearDeviceMetricsOverride", {})


def main():
    global SERVER
    parser = argparse.ArgumentParser()
    parser.add_argument("--server", required=True, help="the built sorn-web")
    args, rest = parser.parse_known_args()
    SERVER = args.server
    unittest.main(argv=[sys.argv[0], *rest], verbosity=2)


if __name__ == "__main__":
    main()
