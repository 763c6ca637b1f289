#!/usr/bin/env node
// Plays the browser build in headless Chromium as a phone would: a 412 x 915 portrait
// viewport with touch, taps delivered as touch events where the widget is on screen.
//
//   node drive.js test  URL SHOTS   taps from the title through the download of the
//                                   remote content and the library into chapter 1,
//                                   goes back with the back gesture, kills the tab and
//                                   checks in a new one that the progress (and
//                                   the name typed on the profile page) is still there
//   node drive.js bench URL         prints the time from opening the page to the title
//
// Widgets are found through the page's storygame_probe (where a widget is, in the
// game's 1080 x 1920 reference units); the touch itself goes through the browser, SDL
// and the game's input like a finger's. Every step has a generous deadline counted in
// game frames' worth of waiting, so a slow machine is slower, not failing; a step that
// never comes names what it waited for.
'use strict';

const { spawn } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const CDP = require('chrome-remote-interface');

const VIEWPORT = { width: 412, height: 915, deviceScaleFactor: 2, mobile: true };
const REFERENCE = { width: 1080, height: 1920 };
const STEP_SECONDS = Number(process.env.STORYGAME_WEB_STEP_SECONDS || 120);

let failures = 0;
let passes = 0;
function check(ok, what) {
  if (ok) {
    passes++;
    console.log('ok: ' + what);
  } else {
    failures++;
    console.log('FAILED: ' + what);
  }
  return ok;
}

function sleep(ms) {
  return new Promise((r) => setTimeout(r, ms));
}

async function startChromium() {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'storygame-chromium-'));
  const args = [
    '--headless', '--disable-gpu', '--disable-quic', '--no-first-run',
    '--disable-background-networking', '--disable-component-update', '--disable-sync',
    '--disable-extensions', '--disable-default-apps', '--mute-audio',
    // Software WebGL: the machine has no GPU.
    '--use-gl=angle', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
    '--remote-debugging-port=0', '--user-data-dir=' + profile, 'about:blank',
  ];
  // Chromium refuses to run as root inside its sandbox.
  if (process.getuid && process.getuid() === 0) args.unshift('--no-sandbox');
  const bin = process.env.CHROMIUM || '/usr/bin/chromium';
  const proc = spawn(bin, args, { stdio: ['ignore', 'ignore', 'pipe'] });
  let errText = '';
  proc.stderr.on('data', (d) => { errText += d.toString(); });
  const portFile = path.join(profile, 'DevToolsActivePort');
  for (let i = 0; i < 300; i++) {
    if (fs.existsSync(portFile)) {
      const port = Number(fs.readFileSync(portFile, 'utf8').split('\n')[0]);
      if (port > 0) return { proc, profile, port };
    }
    if (proc.exitCode !== null) break;
    await sleep(100);
  }
  proc.kill('SIGKILL');
  throw new Error('Chromium did not start: ' + errText.slice(-2000));
}

function stopChromium(c) {
  if (c.proc.exitCode === null) c.proc.kill('SIGTERM');
  try { fs.rmSync(c.profile, { recursive: true, force: true }); } catch (e) { /* kept */ }
}

class Page {
  constructor(client) {
    this.c = client;
    this.console = [];
  }

  async setUp() {
    const { Page: P, Runtime, Emulation, Network } = this.c;
    await Promise.all([P.enable(), Runtime.enable(), Network.enable()]);
    await Network.setCacheDisabled({ cacheDisabled: true });
    await Emulation.setDeviceMetricsOverride(VIEWPORT);
    await Emulation.setTouchEmulationEnabled({ enabled: true, maxTouchPoints: 5 });
    Runtime.consoleAPICalled((e) => {
      const text = e.args.map((a) => (a.value !== undefined ? String(a.value) : a.description || '')).join(' ');
      this.console.push(text);
    });
    Runtime.exceptionThrown((e) => {
      this.console.push('exception: ' + JSON.stringify(e.exceptionDetails.exception || e.exceptionDetails.text));
    });
  }

  // Kills this tab's renderer and answers a new tab of the same browser profile.
  async crashAndReopen() {
    const { targetInfos } = await this.c.Target.getTargets();
    const mine = targetInfos.find((t) => t.type === 'page' && t.attached);
    // The renderer dies before it can answer: give it a moment instead.
    const within = (promise, ms) => Promise.race([promise.catch(() => {}), sleep(ms)]);
    await within(this.c.Page.crash(), 2000);
    await within(this.c.close(), 2000);
    const fresh = await CDP({ port: this.port, target: (await CDP.New({ port: this.port })).id });
    if (mine) await CDP.Close({ port: this.port, id: mine.targetId }).catch(() => {});
    const page = new Page(fresh);
    page.port = this.port;
    await page.setUp();
    return page;
  }

  async eval(expr) {
    const r = await this.c.Runtime.evaluate({ expression: expr, returnByValue: true, awaitPromise: true });
    if (r.exceptionDetails) throw new Error('page: ' + (r.exceptionDetails.exception?.description || r.exceptionDetails.text));
    return r.result.value;
  }

  async open(url) {
    this.console = [];
    const loaded = this.c.Page.loadEventFired();
    await this.c.Page.navigate({ url });
    await loaded;
  }

  async probe(widgetPath) {
    const json = await this.eval(`(window.Module && Module._storygame_probe && window.storygamePage.ready)
      ? Module.ccall('storygame_probe', 'string', ['string'], [${JSON.stringify(widgetPath || '')}]) : ''`);
    if (!json) return null;
    // The game answers in the words of a script's expect: texts.
    const p = JSON.parse(json);
    for (const k of ['active', 'interactable', 'focused']) if (k in p) p[k] = p[k] === 'true';
    for (const k of ['x', 'y', 'width', 'height', 'value']) if (k in p) p[k] = Number(p[k]);
    return p;
  }

  // Waits until `test(probe)` holds for the widget; the last probe.
  async waitFor(widgetPath, test, what, seconds = STEP_SECONDS) {
    const end = Date.now() + seconds * 1000;
    let last = null;
    while (Date.now() < end) {
      last = await this.probe(widgetPath);
      if (last && test(last)) return last;
      const ended = await this.eval('window.storygamePage && window.storygamePage.ended');
      if (ended !== null && ended !== undefined) throw new Error(`the game ended (${ended}) while waiting for ${what}`);
      await sleep(100);
    }
    throw new Error(`timed out waiting for ${what} (last: ${JSON.stringify(last)})\n` + this.console.slice(-30).join('\n'));
  }

  waitScene(name, seconds) {
    return this.waitFor('', (p) => p.scene === name, 'scene ' + name, seconds);
  }

  waitTappable(widgetPath, seconds) {
    return this.waitFor(widgetPath, (p) => p.found && p.active && p.interactable !== false && p.onTop,
      widgetPath + ' to be on screen and tappable', seconds);
  }

  // Game reference units (y up) to the page's CSS pixels, with the game's letterbox.
  async toPage(x, y) {
    const box = await this.eval(`(() => { const r = document.getElementById('canvas').getBoundingClientRect();
      return { left: r.left, top: r.top, width: r.width, height: r.height }; })()`);
    const scale = Math.min(box.width / REFERENCE.width, box.height / REFERENCE.height);
    const ox = (box.width - REFERENCE.width * scale) / 2;
    const oy = (box.height - REFERENCE.height * scale) / 2;
    return { x: box.left + ox + x * scale, y: box.top + oy + (REFERENCE.height - y) * scale };
  }

  async touch(x, y) {
    const p = await this.toPage(x, y);
    const point = { x: p.x, y: p.y, radiusX: 4, radiusY: 4, force: 1, id: 0 };
    await this.c.Input.dispatchTouchEvent({ type: 'touchStart', touchPoints: [point] });
    await sleep(60);
    await this.c.Input.dispatchTouchEvent({ type: 'touchEnd', touchPoints: [] });
  }

  async tap(widgetPath, seconds) {
    const w = await this.waitTappable(widgetPath, seconds);
    await this.touch(w.x, w.y);  // its centre
    return w;
  }

  async isShown(widgetPath) {
    const p = await this.probe(widgetPath);
    return !!(p && p.found && p.active);
  }

  async screenshot(dir, name) {
    const shot = await this.c.Page.captureScreenshot({ format: 'png' });
    const file = path.join(dir, name + '.png');
    fs.writeFileSync(file, Buffer.from(shot.data, 'base64'));
    console.log('screenshot: ' + file);
  }
}

const CONSENT = 'AdStandInScreens/Consent/Card';
const TAP_TO_START = 'Canvas/TapToStart';
const BOOK1 = 'Canvas/LibraryPage/Viewport/Content/Shelf2/Row/Viewport/Content/Book1/Cover';

async function secondTabRefused(page, url) {
  const { targetId } = await page.c.Target.createTarget({ url: 'about:blank' });
  const other = await CDP({ port: page.port, target: targetId });
  try {
    await other.Page.enable();
    await other.Runtime.enable();
    const loaded = other.Page.loadEventFired();
    await other.Page.navigate({ url });
    await loaded;
    const end = Date.now() + 20000;
    while (Date.now() < end) {
      const r = await other.Runtime.evaluate({ expression: 'window.storygamePage && window.storygamePage.ended', returnByValue: true });
      if (r.result.value === 'in-use') return true;
      await sleep(200);
    }
    return false;
  } finally {
    await other.close().catch(() => {});
    await page.c.Target.closeTarget({ targetId }).catch(() => {});
  }
}

// What greets a player in the library (the day's login reward, the tutorial offer)
// until none comes for a while; the names of those it closed.
const POPUPS = [
  ['Canvas/DailyLogin', 'Canvas/DailyLogin/Panel/Claim'],
  ['Canvas/TutorialOffer', 'Canvas/TutorialOffer/Panel/Later'],
  ['Canvas/RateUs/Modal', 'Canvas/RateUs/Modal/Panel/NotNow'],
];
async function dismissLibraryPopups(page, shots, prefix) {
  const closed = [];
  let quietSince = Date.now();
  const end = Date.now() + STEP_SECONDS * 1000;
  while (Date.now() - quietSince < 2500 && Date.now() < end) {
    let found = false;
    for (const [panel, button] of POPUPS) {
      const b = await page.probe(button);
      if (!b || !b.found || !b.active || !b.onTop || b.interactable === false) continue;
      await sleep(400);  // let it finish coming in, for the picture
      if (shots) await page.screenshot(shots, prefix + panel.split('/')[1].toLowerCase());
      await page.touch(b.x, b.y);
      await page.waitFor(panel, (p) => !p.found || !p.active, panel + ' to close');
      closed.push(panel);
      found = true;
      quietSince = Date.now();
    }
    if (!found) await sleep(200);
  }
  return closed;
}

const PROMPT = 'AddressableManager/Panels/DownloadPrompt';
const LOADING = 'SceneController/LoadingScreen';

// The title as a new player meets it: the consent form first, when it asks; after the
// tap, the download of the remote content when some is missing. Says what it met.
async function throughTheTitle(page, shots, prefix) {
  const met = { consent: false, download: null, progress: [] };
  await page.waitScene('Startup');
  await page.waitFor(TAP_TO_START, (p) => p.found && p.active, 'the title');
  await sleep(1500);
  if (await page.isShown(CONSENT)) {
    met.consent = true;
    if (shots) await page.screenshot(shots, prefix + 'consent');
    await page.tap(CONSENT + '/Accept');
    await page.waitFor(CONSENT, (p) => !p.found || !p.active, 'the consent form to close');
  }
  await page.waitTappable(TAP_TO_START);
  // The tap-to-start line breathes; let it be fully there for the picture.
  await sleep(2800);
  if (shots) await page.screenshot(shots, prefix + 'title');
  await page.tap(TAP_TO_START);
  const next = await page.waitFor(PROMPT, (p) => p.scene === 'Library' || (p.found && p.active),
    'the download prompt or the library');
  if (next.scene !== 'Library') {
    const size = await page.probe(PROMPT + '/Panel/Content/Text');
    met.download = size.text;
    await sleep(500);
    if (shots) await page.screenshot(shots, prefix + 'download-prompt');
    await page.tap(PROMPT + '/Panel/Download');
    // The download shows on the loading screen's bar.
    let shot = false;
    const end = Date.now() + STEP_SECONDS * 1000;
    while (Date.now() < end) {
      const bar = await page.probe(LOADING + '/Bar');
      if (bar && bar.scene === 'Library') break;
      if (bar && bar.found && bar.active && 'value' in bar) {
        if (met.progress[met.progress.length - 1] !== bar.value) met.progress.push(bar.value);
        if (!shot && bar.value > 0 && bar.value < 1 && shots) {
          await page.screenshot(shots, prefix + 'download-progress');
          shot = true;
        }
      }
      await sleep(50);
    }
  }
  await page.waitScene('Library');
  await page.waitFor(LOADING, (p) => !p.found || !p.active, 'the loading screen to go');
  return met;
}

async function runTest(page, url, shots) {
  fs.mkdirSync(shots, { recursive: true });
  await page.open(url);
  check(await page.eval('window.crossOriginIsolated'), 'the page is cross-origin isolated (threads)');
  const first = await throughTheTitle(page, shots, '01-');
  check(first.download !== null && /\d/.test(first.download),
    `the first start asks before downloading the remote content ("${first.download}")`);
  const rising = first.progress.filter((v) => v > 0 && v < 1);
  check(rising.length >= 2, `the download shows its progress (${first.progress.length} readings, `
    + `${rising.length} between 0 and 1, the highest ${Math.max(0, ...first.progress).toFixed(2)})`);
  check(true, 'a tap on the title opens the library');
  const audio = await page.eval("(Module.SDL2 && Module.SDL2.audioContext) ? Module.SDL2.audioContext.state : 'none'");
  check(audio === 'running', `the sound runs after the first tap (${audio})`);

  const popups = await dismissLibraryPopups(page, shots, '02-');
  check(popups.includes('Canvas/DailyLogin'), `the first visit shows the daily login reward (${popups.join(', ')})`);
  // The reward's lilacs fly up and take a few seconds to fall away.
  await sleep(5000);
  await page.screenshot(shots, '03-library');
  const keysBefore = (await page.probe('Canvas/TopBar/Keys/Count')).text;
  await nameThePlayer(page, shots);

  await page.tap(BOOK1);
  await page.waitFor('Canvas/BookDetails', (p) => p.active, 'the book page');
  await sleep(600);
  await page.screenshot(shots, '04-book');
  // The back gesture closes the top panel: the book's page, back to the shelves.
  await page.eval('history.back()');
  const closed = await page.waitFor('Canvas/BookDetails', (p) => !p.active, 'the back gesture to close the book page', 20)
    .then(() => true, () => false);
  check(closed, 'the back gesture closes the book page');
  if (!closed) await page.tap('Canvas/BookDetails/Back');
  await page.tap(BOOK1);
  await page.waitFor('Canvas/BookDetails', (p) => p.active, 'the book page again');
  await page.tap('Canvas/BookDetails/Play');
  await page.waitScene('Gameplay');
  check(true, 'the book page starts chapter 1');
  await page.waitTappable('Canvas/NextButton');
  await sleep(3000);
  await page.screenshot(shots, '05-chapter1');
  for (let i = 0; i < 3; i++) {
    await page.tap('Canvas/NextButton');
    await sleep(2500);
  }
  await page.screenshot(shots, '06-chapter1-lines');
  const saved = await page.eval('window.Module.storygameSync ? window.Module.storygameSync.done : 0');
  check(saved > 0, 'the data folder was written to IndexedDB (' + saved + ' times)');
  // Also while the download renamed its files under the sync's feet.
  const failedSaves = page.console.filter((l) => l.includes('saving to IndexedDB failed'));
  check(failedSaves.length === 0, `no write to IndexedDB failed (${failedSaves.length}: ${failedSaves[0] || ''})`);
  fs.writeFileSync(path.join(shots, 'console-first-start.txt'), page.console.join('\n') + '\n');

  // A second tab of the game waits: two would each keep their own copy of the data.
  check(await secondTabRefused(page, url), 'a second tab of the game says it is open elsewhere and does not start');

  // The tab dies without a word (no page-hide): what the frames wrote is in IndexedDB.
  // The game comes back in a new tab.
  await sleep(500);
  page = await page.crashAndReopen();
  await page.open(url);
  const again = await throughTheTitle(page, shots, '07-again-');
  check(!again.consent, 'the consent answer is kept: no form after the tab died and came back');
  check(again.download === null, 'the downloaded content is kept: no download after the tab came back');
  const popupsAgain = await dismissLibraryPopups(page, shots, '07-again-');
  check(!popupsAgain.includes('Canvas/DailyLogin'), `the day's login reward is not offered twice (${popupsAgain.join(', ') || 'nothing'})`);
  const keysAfter = (await page.probe('Canvas/TopBar/Keys/Count')).text;
  check(keysAfter === keysBefore, `the key count is kept (${keysBefore} before, ${keysAfter} after)`);
  await page.tap(BOOK1);
  const play = await page.waitFor('Canvas/BookDetails/Play/Label', (p) => p.active, 'the book page after the tab came back');
  await sleep(600);
  await page.screenshot(shots, '08-book-again');
  check(play.text !== 'Unlock', `chapter 1 is still under way after the tab came back (the button says "${play.text}")`);
  await page.eval('history.back()');
  await page.waitFor('Canvas/BookDetails', (p) => !p.active, 'the back gesture to close the book page again');
  await page.tap(NAV_PROFILE);
  const name = await page.waitFor(PROFILE + '/Name', (p) => p.active, 'the profile page after the tab came back');
  check(name.text === 'Zoe', `the player's name is kept ("${name.text}")`);
}

const NAV_PROFILE = 'Canvas/NavBar/Profile';
const PROFILE = 'Canvas/Pages/Profile';
const NAME_PANEL = 'Canvas/ProfileName';
const NAME_FIELD = NAME_PANEL + '/Panel/Field';

// The player names herself on the profile page. The name field brings up the phone's
// keyboard: the page's hidden field takes the focus, and what the keyboard types (input
// events, no key presses) reaches the game once.
async function nameThePlayer(page, shots) {
  await page.tap(NAV_PROFILE);
  await page.waitFor(PROFILE, (p) => p.active, 'the profile page');
  await page.tap(PROFILE + '/EditName');
  await page.waitFor(NAME_PANEL, (p) => p.active, 'the name panel');
  await page.tap(NAME_FIELD);
  await page.waitFor(NAME_FIELD, (p) => p.focused, 'the name field to take the focus');
  const focus = await page.eval("document.activeElement && document.activeElement.id");
  check(focus === 'text-input', `the page's text field has the focus, so a phone shows its keyboard (${focus})`);
  // The phone's keyboard: text through input events only.
  await page.c.Input.insertText({ text: 'Zoë' });
  let field = await page.waitFor(NAME_FIELD, (p) => p.text === 'Zoë', 'the typed name', 20).catch(() => null);
  check(field !== null, 'text from the phone keyboard reaches the name field');
  await page.eval(`(() => { const f = document.getElementById('text-input');
    f.dispatchEvent(new InputEvent('beforeinput', { inputType: 'deleteContentBackward', cancelable: true })); })()`);
  field = await page.waitFor(NAME_FIELD, (p) => p.text === 'Zo', 'the deleted letter', 20).catch(() => null);
  check(field !== null, "the keyboard's delete takes one letter back");
  // A hardware keyboard's letter comes as a key press; it must not arrive twice.
  await page.c.Input.dispatchKeyEvent({ type: 'keyDown', key: 'e', code: 'KeyE', text: 'e', windowsVirtualKeyCode: 69 });
  await page.c.Input.dispatchKeyEvent({ type: 'keyUp', key: 'e', code: 'KeyE', windowsVirtualKeyCode: 69 });
  await sleep(500);
  field = await page.probe(NAME_FIELD);
  check(field.text === 'Zoe', `a key typed on a hardware keyboard arrives once ("${field.text}")`);
  await page.screenshot(shots, '03-name');
  await page.eval(`document.getElementById('text-input').dispatchEvent(new InputEvent('beforeinput', { inputType: 'insertLineBreak', cancelable: true }))`);
  await page.waitFor(NAME_FIELD, (p) => !p.focused, 'the enter key to end the typing', 20).catch(() => null);
  // The page leaves its field when the game's next frame polls its input, a frame after
  // the field lost the focus in the game.
  let after = null;
  for (let i = 0; i < 50; i++) {
    after = await page.eval("document.activeElement && document.activeElement.id");
    if (after !== 'text-input') break;
    await sleep(100);
  }
  check(after !== 'text-input', `the keyboard goes once the field is done (${after})`);
  await page.tap(NAME_PANEL + '/Panel/Confirm');
  await page.waitFor(NAME_PANEL, (p) => !p.active, 'the name panel to close');
  const name = await page.waitFor(PROFILE + '/Name', (p) => p.text === 'Zoe', 'the new name on the profile page', 20)
    .catch(() => null);
  check(name !== null, 'the profile page shows the new name');
  await page.tap('Canvas/NavBar/Library');
  await page.waitFor(PROFILE, (p) => !p.active, 'the library page');
}

async function runBench(page, url) {
  const opened = Date.now();
  await page.open(url);
  await page.waitScene('Startup');
  await page.waitFor(TAP_TO_START, (p) => p.found && p.active, 'the title');
  const shown = Date.now();
  const marks = await page.eval('({ runtime: window.storygamePage.runtimeAt, started: window.storygamePage.started })');
  console.log(JSON.stringify({
    pageToTitleMs: shown - opened,
    pageToRuntimeMs: Math.round(marks.runtime - marks.started),
  }));
}

async function main() {
  const [mode, url, shots] = process.argv.slice(2);
  if (!['test', 'bench'].includes(mode) || !url || (mode === 'test' && !shots)) {
    console.error('usage: drive.js test URL SCREENSHOT-DIR | drive.js bench URL');
    process.exit(2);
  }
  const chromium = await startChromium();
  let client;
  try {
    client = await CDP({ port: chromium.port });
    const page = new Page(client);
    page.port = chromium.port;
    await page.setUp();
    if (mode === 'test') await runTest(page, url, shots);
    else await runBench(page, url);
  } catch (e) {
    failures++;
    console.log('FAILED: ' + (e && e.stack ? e.stack : e));
  } finally {
    if (client) await client.close().catch(() => {});
    stopChromium(chromium);
  }
  if (mode === 'test') console.log(`${passes} passed, ${failures} failed`);
  process.exit(failures ? 1 : 0);
}

main();
