#!/usr/bin/python3
"""The site's files with several pages open, in headless Chromium: saves in two tabs, in either
order, all reach the browser's storage (a third tab lists every one) and the other tab's files
panel and folder; a file deleted in one tab leaves the other tab's panel and the storage; no tab
writes back what another deleted.

Usage: storage_test.py SITE_DIRECTORY
Exit status 77 (a skip) when Chromium, ChromeDriver or Selenium is not installed."""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import web_test  # noqa: E402 (first: a skip without Selenium)
import browser  # noqa: E402
from scripted_machine import tokens  # noqa: E402

(SITE,) = web_test.folders(1)

# Two different tilepad drawings, so that the two saves differ.
DRAWINGS = {"one": "{right}{space}{right}{right}{down}", "two": "{down}{down}{space}{tab}{left}{left}"}


class Tabs:
    """Program pages of one browser, each in a tab of its own, by name."""

    def __init__(self, chromium):
        self.browser = chromium
        self.handles = {}

    def open(self, name, page):
        driver = self.browser.driver
        if self.handles:
            driver.switch_to.new_window("tab")
        self.handles[name] = driver.current_window_handle
        self.browser.open(page)

    def use(self, name):
        self.browser.driver.switch_to.window(self.handles[name])
        return self.browser

    def files_panel(self, name):
        """The names the tab's files panel lists."""
        return self.use(name).script(
            "return Array.from(document.querySelectorAll('#file-list a.download'), a => a.textContent)")

    def save(self, name, picture):
        """Draws the picture's drawing in tilepad in tab `name` and saves it under `picture`."""
        chromium = self.use(name)
        script = DRAWINGS[picture] + "s" + picture + "{enter}"
        before = len(tokens(chromium.key_script()))
        chromium.type(tokens(script))
        chromium.wait_until(lambda: tokens(chromium.key_script())[before:] == tokens(script) or None,
                            "tilepad in tab %s to take %s" % (name, script))
        chromium.wait_until(lambda: chromium.script("return Module.storage.stored.has(arguments[0])", picture),
                            "%s in the storage" % picture)
        return bytes(chromium.script("return Array.from(Module.storage.read(arguments[0]))", picture))

    def close_all(self):
        """Closes every tab but the first, which goes to the site's index."""
        driver = self.browser.driver
        handles = list(self.handles.values())
        for handle in handles[1:]:
            driver.switch_to.window(handle)
            driver.close()
        if handles:
            driver.switch_to.window(handles[0])
            driver.get(self.browser.site.url + "index.html")
        self.handles = {}


class StorageTest(web_test.SiteCase):
    def setUp(self):
        self.browser.driver.get(self.site.url + "index.html")
        self.browser.clear_storage()
        self.browser.console_errors()  # forget what came before
        self.tabs = Tabs(self.browser)

    def tearDown(self):
        self.tabs.close_all()
        self.assertEqual(self.browser.console_errors(), [])

    def test_saves_in_two_tabs_in_either_order_all_stay(self):
        for first, second in (("a", "b"), ("b", "a")):
            with self.subTest(first_save_in=first):
                self.tabs.open("a", "tilepad.html")
                self.tabs.open("b", "tilepad.html")
                saved = {"one": self.tabs.save(first, "one"), "two": self.tabs.save(second, "two")}
                # Each tab's panel and folder have the other's save, byte for byte.
                for tab in ("a", "b"):
                    chromium = self.tabs.use(tab)
                    chromium.wait_until(lambda: self.tabs.files_panel(tab) == ["one", "two"],
                                        "both pictures in the files panel of tab " + tab)
                    for picture, data in saved.items():
                        self.assertEqual(bytes(chromium.script("return Array.from(Module.storage.read(arguments[0]))", picture)),
                                         data, "%s in tab %s" % (picture, tab))
                self.tabs.open("c", "tileview.html")
                self.assertEqual(self.tabs.files_panel("c"), ["one", "two"])
                self.tabs.close_all()
                self.browser.clear_storage()

    def test_a_delete_leaves_the_other_tab_and_the_storage(self):
        self.tabs.open("a", "tilepad.html")
        self.tabs.open("b", "wordtint.html")
        self.tabs.save("a", "one")
        self.tabs.save("a", "two")
        self.tabs.use("b").wait_until(lambda: self.tabs.files_panel("b") == ["one", "two"], "both pictures in tab b")

        chromium = self.tabs.use("b")
        chromium.driver.find_element(browser.By.CSS_SELECTOR, "#file-list button[aria-label='Delete one']").click()
        self.assertEqual(self.tabs.files_panel("b"), ["two"])
        chromium.wait_until(lambda: not chromium.script("return Module.storage.stored.has('one')"), "one gone from the storage")

        chromium = self.tabs.use("a")
        chromium.wait_until(lambda: self.tabs.files_panel("a") == ["two"], "one gone from tab a's panel")
        self.assertEqual([f["name"] for f in chromium.script("return Module.storage.list()")], ["two"])
        # A later save in tab a writes only its own file: the deleted one does not come back.
        self.tabs.save("a", "two")
        self.tabs.open("c", "tileview.html")
        self.assertEqual(self.tabs.files_panel("c"), ["two"])

    def test_files_of_the_earlier_storage_come_into_a_new_one(self):
        # The storage of the site's earlier builds: one database "/files" of records by path, a
        # file's with its mode and contents; beside the picture, a folder and a save's temporary.
        picture = list(b"TILEPAD PICTURE\n1 2 3\n")
        self.browser.driver.execute_async_script("""
            const [picture, done] = arguments;
            const opening = indexedDB.open('/files', 21);
            opening.onupgradeneeded = () => opening.result.createObjectStore('FILE_DATA').createIndex('timestamp', 'timestamp');
            opening.onsuccess = () => {
              const transaction = opening.result.transaction('FILE_DATA', 'readwrite');
              const store = transaction.objectStore('FILE_DATA');
              const time = new Date(2026, 0, 2);
              store.put({ timestamp: time, mode: 0o40755 }, '/files');
              store.put({ timestamp: time, mode: 0o100644, contents: new Uint8Array(picture) }, '/files/house');
              store.put({ timestamp: time, mode: 0o100600, contents: new Uint8Array([1]) }, '/files/.save-house');
              transaction.oncomplete = () => { opening.result.close(); done(); };
            };""", picture)
        self.tabs.open("a", "tileview.html")
        self.assertEqual(self.tabs.files_panel("a"), ["house"])
        self.assertEqual(self.browser.script("return Array.from(Module.storage.read('house'))"), picture)
        # Brought over once: deleted in the new storage, it stays deleted.
        self.browser.driver.find_element(browser.By.CSS_SELECTOR, "#file-list button[aria-label='Delete house']").click()
        self.browser.wait_until(lambda: not self.browser.script("return Module.storage.stored.has('house')"), "house deleted")
        self.browser.driver.refresh()
        self.browser.open("tileview.html")
        self.assertEqual(self.tabs.files_panel("a"), [])


if __name__ == "__main__":
    web_test.run(SITE)
