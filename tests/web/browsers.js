'use strict';
// The two engines the page is tested in, behind one small interface: Debian's Chromium through
// playwright-core, and Debian's Firefox ESR through puppeteer-core over WebDriver BiDi. Neither
// library downloads a browser; each drives the installed one.
//
//   const engine = await launch('chromium' | 'firefox', executablePath)
//   const context = await engine.newContext({ width, height, ratio, touch, initScripts })
//   const page = await context.newPage()      // see the methods below
//   context.setOffline(true), context.close(), engine.close()
//
// engine.can says what an engine's driver can do: touchScreen (the page sees a touch screen from
// the start: maxTouchPoints, pointer: coarse), cdp (the DevTools protocol, page.cdp()). Both send
// touch events.

const { chromium } = require('playwright-core');
const { chromiumFlags } = require('./local_page');

// What both libraries name alike: the mouse and a one-finger tap, at page coordinates.
function pointerMethods(page) {
  return {
    mouseMove: (x, y) => page.mouse.move(x, y),
    mouseDown: () => page.mouse.down(),
    mouseUp: () => page.mouse.up(),
    click: (x, y) => page.mouse.click(x, y),
    tap: (x, y) => page.touchscreen.tap(x, y),
  };
}

// ---- Chromium (playwright-core).

async function chromiumEngine(executablePath) {
  const browser = await chromium.launch({ executablePath, headless: true, args: chromiumFlags });
  return {
    name: 'chromium',
    version: `Chromium ${browser.version()}`,
    can: { touchScreen: true, cdp: true },
    async newContext({ width = 1400, height = 1000, ratio = 1, touch = false, initScripts = [] } = {}) {
      const context = await browser.newContext({
        viewport: { width, height }, deviceScaleFactor: ratio, hasTouch: touch, isMobile: touch,
        timezoneId: 'UTC',
      });
      for (const [script, arg] of initScripts) await context.addInitScript(script, arg);
      return {
        async newPage() { return chromiumPage(await context.newPage()); },
        setOffline: (offline) => context.setOffline(offline),
        close: () => context.close(),
      };
    },
    close: () => browser.close(),
  };
}

function chromiumPage(page) {
  const errors = [];
  page.on('pageerror', (e) => errors.push(e.message));
  let cdp = null;
  const session = async () => cdp || (cdp = await page.context().newCDPSession(page));
  // Touches through the DevTools protocol: Playwright taps with one finger only.
  const touch = async (type, points) =>
    (await session()).send('Input.dispatchTouchEvent',
                           { type, touchPoints: points.map(([x, y], id) => ({ x, y, id })) });
  return {
    errors,
    goto: (url) => page.goto(url),
    reload: () => page.reload(),
    evaluate: (fn, arg) => page.evaluate(fn, arg),
    waitFor: (fn, arg, timeout) => page.waitForFunction(fn, arg, { timeout }),
    press: (key) => page.keyboard.press(key),
    type: (text) => page.keyboard.type(text),
    insertText: (text) => page.keyboard.insertText(text),
    ...pointerMethods(page),
    async touches(strokes) {
      // strokes: for each finger, its points from first to last; all move together.
      const steps = Math.max(...strokes.map((s) => s.length));
      const at = (i) => strokes.map((s) => s[Math.min(i, s.length - 1)]);
      await touch('touchStart', at(0));
      for (let i = 1; i < steps; i++) await touch('touchMove', at(i));
      await touch('touchEnd', []);
    },
    clickElement: (selector) => page.click(selector),
    box: (selector) => page.locator(selector).boundingBox(),
    screenshot: (clip) => page.screenshot({ clip }),
    resize: (width, height) => page.setViewportSize({ width, height }),
    cdp: session,
    close: () => page.close(),
  };
}

// ---- Firefox ESR (puppeteer-core, WebDriver BiDi).

async function firefoxEngine(executablePath) {
  const puppeteer = require('puppeteer-core');
  const browser = await puppeteer.launch({
    browser: 'firefox', executablePath, headless: true,
    env: { ...process.env, TZ: 'UTC' },
    extraPrefsFirefox: {
      // No updates, no reports, no first-run pages: the test runs without a network.
      'app.update.enabled': false, 'datareporting.policy.dataSubmissionEnabled': false,
      'toolkit.telemetry.enabled': false, 'browser.shell.checkDefaultBrowser': false,
      // Sound may start from a synthesized key as from a real one.
      'media.autoplay.default': 0, 'media.autoplay.blocking_policy': 0,
      // Firefox's stand-in for a sound device, always, whatever devices the machine has: it
      // plays in real time, so that the page's audio runs as on a desktop.
      'media.cubeb.force_mock_context': true,
    },
  });
  const version = (await browser.version()).replace('firefox/', 'Firefox ');
  return {
    name: 'firefox',
    version: version.includes('esr') ? version : `${version} ESR`,
    can: { touchScreen: false, cdp: false },
    async newContext({ width = 1400, height = 1000, ratio = 1, touch = false, initScripts = [] } = {}) {
      const context = await browser.createBrowserContext();
      return {
        async newPage() {
          const page = await context.newPage();
          await page.setViewport({ width, height, deviceScaleFactor: ratio, hasTouch: touch,
                                   isMobile: touch });
          for (const [script, arg] of initScripts) await page.evaluateOnNewDocument(script, arg);
          return firefoxPage(page, ratio, touch);
        },
        async setOffline(offline) {
          for (const page of await context.pages()) await page.setOfflineMode(offline);
        },
        close: () => context.close(),
      };
    },
    close: () => browser.close(),
  };
}

function firefoxPage(page, ratio, touch) {
  const errors = [];
  page.on('pageerror', (e) => errors.push(e.message));
  return {
    errors,
    goto: (url) => page.goto(url),
    reload: () => page.reload(),
    evaluate: (fn, arg) => page.evaluate(fn, arg),
    waitFor: (fn, arg, timeout) => page.waitForFunction(fn, { timeout }, arg),
    async press(key) {
      // 'Control+Pause': the modifiers down, the key, the modifiers up.
      const parts = key.split('+');
      const last = parts.pop();
      for (const m of parts) await page.keyboard.down(m);
      // Puppeteer sends its 'Enter' as WebDriver's keypad Enter; the main one is WebDriver's Return.
      await page.keyboard.press(last === 'Enter' ? '\uE006' : last);
      for (const m of parts.reverse()) await page.keyboard.up(m);
    },
    type: (text) => page.keyboard.type(text),
    async insertText(text) {
      for (const character of text) await page.keyboard.sendCharacter(character);
    },
    ...pointerMethods(page),
    async touches(strokes) {
      const fingers = [];
      for (const s of strokes) fingers.push(await page.touchscreen.touchStart(...s[0]));
      const steps = Math.max(...strokes.map((s) => s.length));
      for (let i = 1; i < steps; i++) {
        for (let f = 0; f < strokes.length; f++) {
          if (i < strokes[f].length) await fingers[f].move(...strokes[f][i]);
        }
      }
      for (const finger of fingers) await finger.end();
    },
    clickElement: (selector) => page.click(selector),
    box: async (selector) => (await page.$(selector)).boundingBox(),
    screenshot: async (clip) => Buffer.from(await page.screenshot({ clip, type: 'png' })),
    resize: (width, height) => page.setViewport({ width, height, deviceScaleFactor: ratio,
                                                   hasTouch: touch, isMobile: touch }),
    cdp: null,
    close: () => page.close(),
  };
}

async function launch(name, executablePath) {
  return name === 'firefox' ? firefoxEngine(executablePath) : chromiumEngine(executablePath);
}

module.exports = { launch };
