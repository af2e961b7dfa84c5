// Lighthouse in its mobile settings against the served page: accessibility, best practices
// and SEO at least 95 each; performance printed beside them (software rendering on a
// shared machine makes it noisy, so it is reported, not judged).
import { test } from 'node:test';
import assert from 'node:assert/strict';
import net from 'node:net';
import path from 'node:path';
import fs from 'node:fs';
import { chromium } from 'playwright-core';
import lighthouse from 'lighthouse';
import { serve } from '../serve.mjs';
import { repo, artifacts } from './browser.mjs';

const CHROMIUM = process.env.CHROMIUM || '/usr/lib/chromium/chromium';
const freePort = () => new Promise((resolve) => {
  const s = net.createServer().listen(0, '127.0.0.1', () => { const { port } = s.address(); s.close(() => resolve(port)); });
});

test('Lighthouse: accessibility, best practices and SEO at least 95', { timeout: 240000 }, async () => {
  const server = await serve(path.join(repo, 'build', 'web-page'), '127.0.0.1', 0);
  const port = await freePort();
  const browser = await chromium.launch({
    executablePath: CHROMIUM, headless: true,
    args: [`--remote-debugging-port=${port}`, '--disable-background-networking', '--disable-component-update', '--disable-sync',
      '--no-first-run', '--enable-unsafe-swiftshader', '--use-angle=swiftshader', '--ignore-gpu-blocklist'],
  });
  try {
    const url = `http://127.0.0.1:${server.address().port}/`;
    const result = await lighthouse(url, { port, output: 'json', logLevel: 'error',
      onlyCategories: ['performance', 'accessibility', 'best-practices', 'seo'] });
    const lhr = result.lhr;
    fs.mkdirSync(artifacts, { recursive: true });
    fs.writeFileSync(path.join(artifacts, 'lighthouse.json'), JSON.stringify(lhr));
    const score = (k) => Math.round(lhr.categories[k].score * 100);
    console.log(`lighthouse: performance ${score('performance')}, accessibility ${score('accessibility')}, `
      + `best practices ${score('best-practices')}, SEO ${score('seo')}`);
    const failing = (k) => lhr.categories[k].auditRefs.map((r) => lhr.audits[r.id])
      .filter((a) => a.score !== null && a.score < 1 && a.scoreDisplayMode !== 'informative' && a.scoreDisplayMode !== 'manual')
      .map((a) => a.id);
    for (const k of ['accessibility', 'best-practices', 'seo']) {
      assert.ok(score(k) >= 95, `${k} ${score(k)}: ${failing(k).join(', ')}`);
    }
  } finally {
    await browser.close();
    server.close();
  }
});
