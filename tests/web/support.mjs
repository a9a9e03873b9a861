// What the browser tests share: the page served as `make web-serve` serves it (scripts/web-serve on a
// free port), Debian's Chromium headless with WebGL on SwiftShader, and a page that records every
// console error and uncaught exception.
import { spawn } from 'node:child_process';
import { createRequire } from 'node:module';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
export const sourceRoot = path.resolve(here, '..', '..');
const require = createRequire(path.join(sourceRoot, 'web', 'package.json'));
const { chromium } = require('playwright-core');

export const webRoot = path.resolve(process.env.JIGSWAP_WEB_DIR || path.join(sourceRoot, 'build', 'web'));

// Starts the server; resolves to { url, stop() } once it prints its address.
export function serve() {
  return new Promise((resolve, reject) => {
    const server = spawn(process.execPath, [path.join(sourceRoot, 'scripts', 'web-serve'), '--root', webRoot, '--port', '0'],
                         { stdio: ['ignore', 'pipe', 'inherit'] });
    let output = '';
    server.on('error', reject);
    server.on('exit', (code) => reject(new Error(`web-serve ended (${code}) before serving: ${output}`)));
    server.stdout.on('data', (chunk) => {
      output += chunk;
      const found = /at (http:\/\/127\.0\.0\.1:\d+\/)/.exec(output);
      if (found) {
        server.removeAllListeners('exit');
        resolve({ url: found[1], stop: () => server.kill('SIGTERM') });
      }
    });
  });
}

export async function launch() {
  return chromium.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    headless: true,
    args: ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist', '--no-sandbox'],
  });
}

// A tab of `context` whose console errors, page errors and failed loads are collected in
// page.problems.
export async function newTab(context) {
  const page = await context.newPage();
  page.problems = [];
  page.on('console', (message) => {
    if (message.type() === 'error') page.problems.push(`console: ${message.text()}`);
  });
  page.on('pageerror', (error) => page.problems.push(`page error: ${error.message}`));
  page.on('response', (response) => {
    if (response.status() >= 400) page.problems.push(`HTTP ${response.status()} for ${response.url()}`);
  });
  return page;
}

// Goes to `url` in the tab (as a person typing the address would) and waits for the game's first
// frame; the problems seen so far are cleared.
export async function visit(page, url) {
  page.problems.length = 0;
  await page.goto(url);
  await page.evaluate(() => window.jigswap.ready);
}

// One driver command through the page (or anything with an ask(line) of its own, such as the
// desktop program's --driver), its JSON answer parsed.
export async function drive(page, line) {
  const text = page.ask ? await page.ask(line) : await page.evaluate((command) => window.jigswap.driver(command), line);
  try {
    return JSON.parse(text);
  } catch {
    throw new Error(`the driver's answer to "${line}" is not JSON: ${text}`);
  }
}
