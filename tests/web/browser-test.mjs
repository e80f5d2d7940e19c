#!/usr/bin/env node
// Plays the browser game in headless Chromium as a phone player would, over
// the DevTools protocol (Chromium's pipe, so nothing but Node is needed):
//   1. a phone held sideways (915x412 CSS pixels at 2.625, touch): the
//      app-open test ad closed with a tap, coins bought in the shop, taps
//      through the menus into level 1, a finger held and dragged to steer
//      until someone is knocked over, the pause button;
//   2. the page reloaded: the coins are still there (the browser kept the saves);
//   3. the tab hidden and shown again: the game stands still while hidden and
//      shows the app-open ad on the way back;
//   4. a browser without IndexedDB: the game says once that it plays from
//      memory, and plays;
//   5. a second tab of the game: it says once that it plays from memory,
//      and the first tab keeps the saves.
// A picture of each step goes to the output folder. Any exception on the
// page or any error line fails the test.
//
// Usage: node tests/web/browser-test.mjs GAME_FOLDER PICTURE_FOLDER
import { spawn } from 'node:child_process';
import { mkdirSync, mkdtempSync, readdirSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { serve } from '../../tools/web-serve.mjs';

const [gameFolder, pictureFolder] = process.argv.slice(2);
if (!gameFolder || !pictureFolder) {
  console.error('usage: browser-test.mjs GAME_FOLDER PICTURE_FOLDER');
  process.exit(2);
}
const kPhone = { width: 915, height: 412, deviceScaleFactor: 2.625, mobile: true };
// The same kind of phone held upright.
const kUprightPhone = { width: 390, height: 844, deviceScaleFactor: 3, mobile: true };
const kChromium = process.env.STAMPEDE_CHROMIUM || '/usr/bin/chromium';
// SwiftShader on a slow machine: generous, so only a hang fails on time.
const kStepSeconds = 60;

const log = (text) => console.log(`browser-test: ${text}`);
const sleep = (ms) => new Promise((done) => setTimeout(done, ms));
const figures = {};

// --- the browser and its protocol -------------------------------------------
class Browser {
  static async start(profile) {
    const args = ['--headless', '--remote-debugging-pipe', `--user-data-dir=${profile}`, '--no-first-run',
      '--no-default-browser-check', '--disable-gpu-sandbox', '--use-gl=angle', '--use-angle=swiftshader',
      '--enable-unsafe-swiftshader', '--disable-background-timer-throttling',
      '--disable-renderer-backgrounding', '--mute-audio', 'about:blank'];
    // Chromium's sandbox refuses to run as root (CI runs as root).
    if (process.getuid && process.getuid() === 0) args.unshift('--no-sandbox');
    const child = spawn(kChromium, args, { stdio: ['ignore', 'ignore', 'pipe', 'pipe', 'pipe'] });
    const browser = new Browser(child);
    await browser.send('Target.setDiscoverTargets', { discover: true });
    return browser;
  }

  constructor(child) {
    this.child = child;
    this.nextId = 1;
    this.waiting = new Map();
    this.listeners = [];
    this.stderr = '';
    child.stderr.on('data', (chunk) => { this.stderr = (this.stderr + chunk).slice(-20000); });
    let buffered = '';
    child.stdio[4].on('data', (chunk) => {
      buffered += chunk.toString('utf8');
      let end;
      while ((end = buffered.indexOf('\0')) >= 0) {
        const message = JSON.parse(buffered.slice(0, end));
        buffered = buffered.slice(end + 1);
        this.dispatch(message);
      }
    });
    this.exited = new Promise((done) => child.once('exit', done));
  }

  dispatch(message) {
    if (message.id !== undefined) {
      const pending = this.waiting.get(message.id);
      this.waiting.delete(message.id);
      if (!pending) return;
      if (message.error) pending.failed(new Error(`${pending.method}: ${message.error.message}`));
      else pending.done(message.result);
      return;
    }
    for (const listener of this.listeners) listener(message);
  }

  send(method, params = {}, sessionId = undefined) {
    const id = this.nextId++;
    const message = { id, method, params };
    if (sessionId) message.sessionId = sessionId;
    this.child.stdio[3].write(JSON.stringify(message) + '\0');
    return new Promise((done, failed) => {
      this.waiting.set(id, { done, failed, method });
      setTimeout(() => {
        if (this.waiting.delete(id)) failed(new Error(`${method}: no answer in ${kStepSeconds} s`));
      }, kStepSeconds * 1000);
    });
  }

  async close() {
    try {
      await Promise.race([this.send('Browser.close'), sleep(3000)]);
    } catch {}
    await Promise.race([this.exited, sleep(3000)]);
    if (this.child.exitCode === null) this.child.kill('SIGKILL');
  }
}

// One tab at phone size with touch, its errors collected.
class Tab {
  static async open(browser, { withoutIndexedDb = false, metrics = kPhone } = {}) {
    const { targetId } = await browser.send('Target.createTarget', { url: 'about:blank' });
    const { sessionId } = await browser.send('Target.attachToTarget', { targetId, flatten: true });
    const tab = new Tab(browser, targetId, sessionId);
    await tab.send('Runtime.enable');
    await tab.send('Log.enable');
    await tab.send('Page.enable');
    await tab.send('Emulation.setDeviceMetricsOverride', metrics);
    await tab.send('Emulation.setTouchEmulationEnabled', { enabled: true, maxTouchPoints: 5 });
    if (withoutIndexedDb) {
      await tab.send('Page.addScriptToEvaluateOnNewDocument', {
        source: "Object.defineProperty(window, 'indexedDB', { value: undefined, configurable: true });",
      });
    }
    return tab;
  }

  constructor(browser, targetId, sessionId) {
    this.browser = browser;
    this.targetId = targetId;
    this.sessionId = sessionId;
    this.errors = [];
    this.lines = [];
    this.allowed = [];
    browser.listeners.push((message) => {
      if (message.sessionId !== sessionId) return;
      const { method, params } = message;
      if (method === 'Runtime.exceptionThrown') {
        const details = params.exceptionDetails;
        this.errors.push(`exception: ${details.exception?.description || details.text}`);
      } else if (method === 'Runtime.consoleAPICalled') {
        const text = params.args.map((arg) => arg.value ?? arg.description ?? '').join(' ');
        this.lines.push(text);
        if (params.type === 'error' || params.type === 'assert') this.error(`console: ${text}`);
      } else if (method === 'Log.entryAdded' && params.entry.level === 'error') {
        this.error(`browser: ${params.entry.text} ${params.entry.url || ''}`);
      }
    });
  }

  error(text) {
    if (!this.allowed.some((pattern) => pattern.test(text))) this.errors.push(text);
  }

  send(method, params = {}) { return this.browser.send(method, params, this.sessionId); }

  async evaluate(expression) {
    const { result, exceptionDetails } = await this.send('Runtime.evaluate', { expression, returnByValue: true, awaitPromise: true });
    if (exceptionDetails) throw new Error(`${expression}: ${exceptionDetails.exception?.description}`);
    return result.value;
  }

  query(text) { return this.evaluate(`stampede.query(${JSON.stringify(text)})`); }
  where(path) { return this.evaluate(`stampede.where(${JSON.stringify(path)})`); }

  async until(what, test, seconds = kStepSeconds) {
    const end = Date.now() + seconds * 1000;
    for (;;) {
      const value = await test();
      if (value) return value;
      this.check();
      if (Date.now() > end) throw new Error(`waited ${seconds} s for ${what}`);
      await sleep(100);
    }
  }

  untilQuery(text, expected, seconds) {
    return this.until(`${text} == ${expected}`, async () => (await this.query(text)) === expected, seconds);
  }

  check() {
    if (this.errors.length > 0) throw new Error(`the page reported:\n  ${this.errors.join('\n  ')}`);
  }

  async load(url) {
    this.lines = [];
    await this.send('Page.navigate', { url });
    const line = await this.until('the first frame',
      async () => this.lines.find((text) => /^stampede: first frame/.test(text)));
    return Number(/(\d+) ms/.exec(line)[1]);
  }

  async reload() {
    this.lines = [];
    await this.send('Page.reload', { ignoreCache: true });
    await this.until('the first frame after the reload',
      async () => this.lines.find((text) => /^stampede: first frame/.test(text)));
  }

  async tap(x, y) {
    const point = { x, y, id: 1, radiusX: 4, radiusY: 4, force: 1 };
    await this.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [point] });
    await sleep(80);
    await this.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
    await sleep(250);
  }

  // Taps a control once it is drawn and can be pressed.
  async tapControl(path) {
    const at = await this.until(`${path} on screen`, async () => {
      if ((await this.query('shown')) !== 'none') return null;
      return this.where(path);
    });
    await this.tap(at[0], at[1]);
  }

  // Closes the full-screen test ad on screen with a tap on its close button.
  async closeAd() {
    const at = await this.until('an ad that can be closed', async () => this.where('ad close'));
    await this.tap(at[0], at[1]);
    await this.untilQuery('shown', 'none', 10);
  }

  async closeAdsFor(seconds) {
    const end = Date.now() + seconds * 1000;
    while (Date.now() < end) {
      if ((await this.query('shown')) !== 'none') await this.closeAd();
      await sleep(200);
    }
  }

  async picture(name) {
    const { data } = await this.send('Page.captureScreenshot', { format: 'png' });
    writeFileSync(join(pictureFolder, `${name}.png`), Buffer.from(data, 'base64'));
  }

  async setHidden(hidden) {
    // Headless Chromium draws every tab as visible; the page is told as a
    // phone tells it when the player leaves (the same event, the same state).
    await this.evaluate(`(() => {
      const state = ${hidden ? "'hidden'" : "'visible'"};
      Object.defineProperty(document, 'visibilityState', { get: () => state, configurable: true });
      Object.defineProperty(document, 'hidden', { get: () => state === 'hidden', configurable: true });
      document.dispatchEvent(new Event('visibilitychange'));
    })()`);
  }
}

// --- the plays -----------------------------------------------------------------
async function intoLevelOne(tab) {
  await tab.tapControl('HomePanel/PlayButton');
  await tab.closeAdsFor(5.5);
  await tab.tapControl('ModePanel/PlayButton');
  await tab.closeAdsFor(5.5);
  await tab.tapControl('LevelPanel/Levels/Level0');
  await tab.closeAdsFor(5.5);
  await tab.tapControl('InventoryPanel/PlayButton');
  await tab.until('level 1', async () => {
    if ((await tab.query('shown')) !== 'none') await tab.closeAd();
    return (await tab.query('scene')) === 'Gameplay' &&
      (await tab.query('text GameplayCanvas/Hud/LevelTitle')) === '"Level : 1"';
  });
}

async function playAsAPhone(tab, url) {
  figures.firstFrameMs = await tab.load(url);
  log(`first frame ${figures.firstFrameMs} ms after the page's start`);
  await tab.picture('01-splash');

  await tab.until('the app-open test ad', async () => (await tab.query('shown')).includes('app'), 30);
  await tab.picture('02-app-open-ad');
  await tab.closeAd();
  await tab.untilQuery('scene', 'Mainmenu', 30);
  await tab.closeAdsFor(1);
  await tab.picture('03-main-menu');

  await tab.tapControl('HomePanel/ShopButton');
  await tab.tapControl('ShopPanel/Offers/Coins500');
  await tab.untilQuery('coins', '600', 10);
  await tab.tapControl('ShopPanel/BackButton');
  log('bought 500 coins in the shop: 600');

  await intoLevelOne(tab);
  await sleep(1500);
  await tab.picture('04-level-1');

  // A finger held on the play area runs the bull; dragging it steers.
  const people = Number(await tab.query('get EnemyCounter.me'));
  let x = kPhone.width / 2;
  const y = kPhone.height * 0.7;
  await tab.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x, y, id: 2 }] });
  let step = 0;
  const knocked = await tab.until('someone knocked over', async () => {
    // The bull runs the way the finger is dragged: ahead, sweeping slowly
    // from side to side so it turns through the crowd.
    step += 1;
    x = kPhone.width / 2 + Math.sin(step / 25) * 120;
    const ahead = y - 90;
    await tab.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: [{ x, y: ahead, id: 2 }] });
    if (step === 30) await tab.picture('05-steering');
    // The counter on screen: the people still standing, counted every few seconds.
    const standing = Number(await tab.query('get EnemyCounter.me'));
    return standing < people ? people - standing : null;
  }, 90);
  await tab.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  log(`knocked over ${knocked} of ${people}`);
  await tab.picture('06-knocked-over');

  await tab.send('Input.dispatchKeyEvent', { type: 'rawKeyDown', key: 'F1', code: 'F1', windowsVirtualKeyCode: 112 });
  await tab.send('Input.dispatchKeyEvent', { type: 'keyUp', key: 'F1', code: 'F1', windowsVirtualKeyCode: 112 });
  await sleep(1500);
  await tab.picture('07-level-1-debug-overlay');
  // The page's own frame rate over three seconds of level 1, for the record.
  figures.level1FrameMs = await tab.evaluate(`new Promise((done) => {
    let frames = 0;
    const start = performance.now();
    const count = () => {
      frames += 1;
      if (performance.now() - start < 3000) requestAnimationFrame(count);
      else done(Math.round((performance.now() - start) / frames * 10) / 10);
    };
    requestAnimationFrame(count);
  })`);
  log(`level 1: ${figures.level1FrameMs} ms a frame on average`);

  await tab.tapControl('GameplayCanvas/Hud/PauseButton');
  await tab.untilQuery('get GameController.gameStatus', 'PAUSED', 10);
  await tab.closeAdsFor(1.5);
  await tab.picture('08-paused');
  log('paused');

  // Saves are written back within a second of each change.
  await sleep(1500);
  await tab.reload();
  await tab.until('the app-open test ad', async () => (await tab.query('shown')).includes('app'), 30);
  await tab.closeAd();
  await tab.untilQuery('scene', 'Mainmenu', 30);
  await tab.closeAdsFor(1);
  await tab.untilQuery('coins', '600', 10);
  await tab.untilQuery('text CoinBar/Strip/CoinText', '"600"', 10);
  log('after the reload the coin bar shows 600 again');
  await tab.picture('09-after-reload');
}

// Held upright the game plays on: the menus, the level and the pause
// overlay laid out for the tall screen, every step by taps.
async function playUpright(tab, url) {
  await tab.load(url);
  await tab.until('the app-open test ad', async () => (await tab.query('shown')).includes('app'), 30);
  await tab.closeAd();
  await tab.untilQuery('scene', 'Mainmenu', 30);
  await tab.closeAdsFor(1);
  await tab.picture('10-upright-main-menu');
  await intoLevelOne(tab);
  await sleep(1500);
  await tab.picture('11-upright-level-1');
  await tab.tapControl('GameplayCanvas/Hud/PauseButton');
  await tab.untilQuery('get GameController.gameStatus', 'PAUSED', 10);
  await tab.closeAdsFor(1.5);
  await tab.picture('12-upright-paused');
  await tab.tapControl('PauseOverlay/ResumeButton');
  await tab.untilQuery('get GameController.gameStatus', 'INGAME', 10);
  log('held upright: into level 1, paused and resumed by taps');
}

async function leaveAndComeBack(tab, url) {
  await tab.load(url);
  await tab.until('the app-open test ad', async () => (await tab.query('shown')).includes('app'), 30);
  await tab.closeAd();
  await tab.untilQuery('scene', 'Mainmenu', 30);
  await tab.closeAdsFor(1);
  await intoLevelOne(tab);
  await sleep(1000);

  await tab.setHidden(true);
  // The pause is told with the frame that notices it.
  await sleep(400);
  const before = Number(await tab.query('time'));
  await sleep(1500);
  const during = Number(await tab.query('time'));
  if (during - before > 0.05) throw new Error(`game time ran on while the tab was hidden: ${before} -> ${during}`);
  log(`hidden: game time stood at ${during}`);
  await tab.picture('10-hidden');

  await tab.setHidden(false);
  await tab.until('the app-open ad on coming back', async () => (await tab.query('shown')).includes('app'), 20);
  await tab.picture('11-back-app-open-ad');
  await tab.closeAd();
  const resumed = Number(await tab.query('time'));
  await tab.until('game time running again', async () => Number(await tab.query('time')) > resumed + 0.5, 10);
  log('shown again: the app-open ad came, then play went on');
}

async function withoutIndexedDb(tab, url) {
  const notice = /progress of this session will not be saved/;
  tab.allowed.push(notice);
  await tab.load(url);
  await tab.until('the notice that saves are not kept', async () => tab.lines.some((line) => notice.test(line)), 10);
  await tab.until('the app-open test ad', async () => (await tab.query('shown')).includes('app'), 30);
  await tab.closeAd();
  await tab.untilQuery('scene', 'Mainmenu', 30);
  const notices = tab.lines.filter((line) => notice.test(line)).length;
  if (notices !== 1) throw new Error(`the notice came ${notices} times`);
  await tab.picture('12-without-indexeddb');
  log('without IndexedDB: told once, played from memory');
}

async function aSecondTab(tab, url) {
  await tab.load(url);
  const second = await Tab.open(tab.browser);
  const notice = /open in another tab, which keeps the saves/;
  second.allowed.push(notice);
  try {
    await second.load(url);
    await second.until('the notice that this tab plays from memory',
      async () => second.lines.some((line) => notice.test(line)), 10);
    await second.picture('13-second-tab');
    second.check();
  } finally {
    await closeTab(second);
  }
  tab.check();
  log('a second tab: told once that it plays from memory, the first keeps the saves');
}

// Closed for good, so a later tab does not find its saves held.
async function closeTab(tab) {
  const gone = new Promise((done) => {
    tab.browser.listeners.push((message) => {
      if (message.method === 'Target.targetDestroyed' && message.params.targetId === tab.targetId) done();
    });
  });
  await tab.browser.send('Target.closeTarget', { targetId: tab.targetId }).catch(() => {});
  await Promise.race([gone, sleep(5000)]);
}

// --- the run -------------------------------------------------------------------
async function main() {
  mkdirSync(pictureFolder, { recursive: true });
  // Only this run's pictures.
  for (const name of readdirSync(pictureFolder)) {
    if (name.endsWith('.png')) rmSync(join(pictureFolder, name));
  }
  const server = await serve(gameFolder, 0);
  const url = `http://127.0.0.1:${server.address().port}/index.html`;
  const profile = mkdtempSync(join(tmpdir(), 'stampede-browser-'));
  const browser = await Browser.start(profile);
  const plays = [
    ['a phone player', playAsAPhone, {}],
    ['leaving the tab and coming back', leaveAndComeBack, {}],
    ['a browser without IndexedDB', withoutIndexedDb, { withoutIndexedDb: true }],
    ['a second tab of the game', aSecondTab, {}],
    ['a phone held upright', playUpright, { metrics: kUprightPhone }],
  ];
  let failed = 0;
  try {
    for (const [name, play, options] of plays) {
      const tab = await Tab.open(browser, options);
      try {
        await play(tab, url);
        tab.check();
        log(`PASS ${name}`);
      } catch (error) {
        failed += 1;
        log(`FAIL ${name}: ${error.message}`);
        await tab.picture(`failed-${play.name}`).catch(() => {});
        for (const line of tab.lines.slice(-20)) log(`  page: ${line}`);
      }
      await closeTab(tab);
    }
  } finally {
    await browser.close();
    server.close();
    rmSync(profile, { recursive: true, force: true });
  }
  writeFileSync(join(pictureFolder, 'figures.json'), JSON.stringify(figures, null, 2) + '\n');
  console.log(`${plays.length - failed} passed, ${failed} failed`);
  process.exit(failed === 0 ? 0 : 1);
}

main().catch((error) => {
  console.error(`browser-test: ${error.stack || error}`);
  process.exit(1);
});
