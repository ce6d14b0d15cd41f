"""sorn-web and headless Chromium for the browser test and the screenshots: both on loopback, both bounded in time."""
import re
import shutil
import signal
import subprocess
import tempfile

from selenium import webdriver
from selenium.webdriver.chrome.service import Service

CHROMIUM = "/usr/bin/chromium"
CHROMEDRIVER = "/usr/bin/chromedriver"


class SornWeb:
    """sorn-web on a free loopback port; stop() ends it with SIGTERM and returns its exit status."""

    def __init__(self, program, *args):
        self.process = subprocess.Popen(
            [program, "--listen", "127.0.0.1:0", *args], stderr=subprocess.PIPE, text=True)
        first = self.process.stderr.readline()
        found = re.search(r"http://127\.0\.0\.1:(\d+)/", first)
        if not found:
            self.process.kill()
            raise RuntimeError("sorn-web did not start: " + first)
        self.url = "http://127.0.0.1:%s/" % found.group(1)

    def stop(self):
        self.process.send_signal(signal.SIGTERM)
        try:
            return self.process.wait(timeout=20)
        except subprocess.TimeoutExpired:
            self.process.kill()
            return self.process.wait()
        finally:
            self.process.stderr.close()


class Chromium:
    """Headless Chromium through chromedriver, with a fresh profile and nothing that reaches the network."""

    def __init__(self, width=1280, height=900):
        self.profile = tempfile.mkdtemp(prefix="sorn-chromium-")
        options = webdriver.ChromeOptions()
        options.binary_location = CHROMIUM
        for flag in ("--headless", "--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run",
                     "--disable-background-networking", "--disable-component-update", "--disable-sync",
                     "--disable-dev-shm-usage", "--hide-scrollbars", "--lang=nn",
                     "--user-data-dir=" + self.profile, "--window-size=%d,%d" % (width, height)):
            options.add_argument(flag)
        options.set_capability("goog:loggingPrefs", {"browser": "ALL"})
        self.driver = webdriver.Chrome(service=Service(executable_path=CHROMEDRIVER), options=options)
        self.driver.set_page_load_timeout(30)
        self.driver.set_script_timeout(30)

    def emulate(self, width, height, mobile):
        """Lays the page out as on a screen of width x height CSS pixels."""
        self.driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", {
            "width": width, "height": height, "deviceScaleFactor": 1, "mobile": mobile})

    def quit(self):
        try:
            self.driver.quit()
        finally:
            shutil.rmtree(self.profile, ignore_errors=True)
