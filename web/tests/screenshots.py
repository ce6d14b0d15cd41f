"""Takes the README's pictures of the page: a solved equation at desktop width and at phone width.

Usage: screenshots.py path/to/sorn-web OUTPUT_DIR   (writes web-desktop.png and web-phone.png)
"""
import os
import sys
import urllib.parse

from selenium.webdriver.support.ui import WebDriverWait

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from browser import Chromium, SornWeb  # noqa: E402

EQUATION = "(3+x)·2=8"


def shoot(server, out, name, width, height, mobile):
    browser = Chromium(width, height)
    try:
        browser.emulate(width, height, mobile)
        browser.driver.get(server.url + "?sorn=" + urllib.parse.quote(EQUATION, safe=""))
        WebDriverWait(browser.driver, 15).until(
            lambda d: "Utfall:" in d.execute_script("return document.getElementById('report').textContent"))
        path = os.path.join(out, name)
        browser.driver.save_screenshot(path)
        print(path)
    finally:
        browser.quit()


def main():
    program, out = sys.argv[1], sys.argv[2]
    server = SornWeb(program)
    try:
        shoot(server, out, "web-desktop.png", 1100, 760, False)
        shoot(server, out, "web-phone.png", 360, 740, True)
    finally:
        server.stop()


if __name__ == "__main__":
    main()
