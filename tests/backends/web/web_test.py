"""What every browser test starts and ends with. Imported first, it stops the test as a skip
(exit status 77) when Selenium is missing; folders() takes the test's folders off its command
line (the site, and the native programs where it needs them); run() skips without Chromium or
ChromeDriver, fails when the site is not built, and runs the test's cases."""
import os
import sys
import unittest

try:
    import browser
    import selenium  # noqa: F401 (python3-selenium)
except ImportError as error:
    print("SKIP: the browser tests need python3-selenium (%s): tools/install-deps test installs it" % error)
    sys.exit(77)


site_folder = None  # the built site, the first of folders()


def folders(count):
    """The first `count` arguments as absolute paths (None where missing), taken off sys.argv so
    that unittest sees only its own; the first is the site."""
    global site_folder
    given = [os.path.abspath(a) if a else None for a in (sys.argv[1:1 + count] + [None] * count)[:count]]
    del sys.argv[1:1 + count]
    site_folder = given[0]
    return given


class SiteCase(unittest.TestCase):
    """The cases of a class share one server of the site and one browser, started once."""

    @classmethod
    def setUpClass(cls):
        cls.site = browser.Site(site_folder)
        cls.browser = browser.Browser(cls.site)
        cls.driver = cls.browser.driver

    @classmethod
    def tearDownClass(cls):
        cls.browser.quit()
        cls.site.stop()


def run(site):
    if not (os.access(browser.CHROMIUM, os.X_OK) and os.access(browser.CHROMEDRIVER, os.X_OK)):
        print("SKIP: the browser tests need chromium and chromium-driver: tools/install-deps test installs them")
        sys.exit(77)
    if not site or not os.path.exists(os.path.join(site, "index.html")):
        print("The site is not built in %s: run make web first" % site)
        sys.exit(1)
    unittest.main(verbosity=2)
