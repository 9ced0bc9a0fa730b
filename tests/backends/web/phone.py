"""A phone in headless Chromium, for the browser tests: the screen of one (390 x 844 CSS pixels,
three device pixels to one, touch and no mouse), taps and held touches on the page's elements
and the device's keyboard typing into the focused input, all through the DevTools protocol."""

PORTRAIT = (390, 844)
LANDSCAPE = (844, 390)


def emulate(driver, size=PORTRAIT):
    driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride",
                           {"width": size[0], "height": size[1], "deviceScaleFactor": 3, "mobile": True})
    driver.execute_cdp_cmd("Emulation.setTouchEmulationEnabled", {"enabled": True, "maxTouchPoints": 5})


def stop_emulating(driver):
    driver.execute_cdp_cmd("Emulation.clearDeviceMetricsOverride", {})
    driver.execute_cdp_cmd("Emulation.setTouchEmulationEnabled", {"enabled": False})


def centre(driver, element):
    return driver.execute_script(
        "const r = arguments[0].getBoundingClientRect(); return [r.left + r.width / 2, r.top + r.height / 2];", element)


def touch_down(driver, element):
    x, y = centre(driver, element)
    driver.execute_cdp_cmd("Input.dispatchTouchEvent", {"type": "touchStart", "touchPoints": [{"x": x, "y": y}]})


def touch_up(driver):
    driver.execute_cdp_cmd("Input.dispatchTouchEvent", {"type": "touchEnd", "touchPoints": []})


def tap(driver, element):
    touch_down(driver, element)
    touch_up(driver)


def type_text(driver, text):
    """What the device's keyboard gives the focused input: the text, as an input method inserts it."""
    driver.execute_cdp_cmd("Input.insertText", {"text": text})


def press(driver, key, code, key_code):
    """A key of the device's keyboard that edits or ends the line (Enter, Backspace)."""
    for kind in ("rawKeyDown", "keyUp"):
        driver.execute_cdp_cmd("Input.dispatchKeyEvent", {"type": kind, "key": key, "code": code,
                                                          "windowsVirtualKeyCode": key_code})


def enter(driver):
    press(driver, "Enter", "Enter", 13)


def backspace(driver):
    press(driver, "Backspace", "Backspace", 8)
