// Opens the file-transfer page in headless Chromium, lists the files, opens a lesson
// folder, downloads one file and tries addresses that would leave the folder. Prints one
// JSON line with what it saw; the C++ test compares it with the folder.
//   node file-transfer-page.js CHROMIUM PAGE_URL FOLDER_NAME FILE_NAME DOWNLOAD_DIR PROFILE_DIR
'use strict';
const fs = require('fs');
const path = require('path');
const puppeteer = require('puppeteer-core');

async function waitForFile(file, seconds) {
  for (let i = 0; i < seconds * 10; i++) {
    if (fs.existsSync(file) && !fs.existsSync(file + '.crdownload')) return true;
    await new Promise((r) => setTimeout(r, 100));
  }
  return false;
}

async function main() {
  const [chromium, pageUrl, folderName, fileName, downloadDir, profileDir] = process.argv.slice(2);
  const browser = await puppeteer.launch({
    executablePath: chromium,
    headless: false,  // the flag itself is in args, with the others
    userDataDir: profileDir,
    args: ['--headless', '--no-sandbox', '--disable-gpu', '--disable-background-networking',
           '--disable-component-update', '--no-first-run'],
  });
  const seen = {};
  try {
    const page = await browser.newPage();
    const first = await page.goto(pageUrl, { waitUntil: 'load' });
    seen.status = first.status();
    seen.header = await page.$eval('p.tip', (e) => e.textContent);
    seen.root = await page.$$eval('tr.entry td.name', (cells) => cells.map((c) => c.textContent));

    // Into the lesson's folder by its link.
    const opened = await page.$$('tr.folder');
    for (const row of opened) {
      const name = await row.$eval('td.name', (c) => c.textContent);
      if (name !== folderName + '/') continue;
      await Promise.all([page.waitForNavigation({ waitUntil: 'load' }), row.$eval('a.open', (a) => a.click())]);
      break;
    }
    seen.folder = await page.$eval('#folder', (e) => e.textContent);
    seen.files = await page.$$eval('tr.file td.name', (cells) => cells.map((c) => c.textContent));
    seen.folders = await page.$$eval('tr.folder td.name', (cells) => cells.map((c) => c.textContent));

    // The file's download link, into the download folder.
    const cdp = await page.createCDPSession();
    await cdp.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: downloadDir });
    const clicked = await page.evaluate((wanted) => {
      for (const row of document.querySelectorAll('tr.file')) {
        if (row.querySelector('td.name').textContent !== wanted) continue;
        row.querySelector('a.download').click();
        return true;
      }
      return false;
    }, fileName);
    seen.downloaded = clicked && (await waitForFile(path.join(downloadDir, fileName), 30)) ? fileName : '';

    // Ways out of the folder: each must be refused. The browser resolves "../" itself, so
    // the escapes are the ones it sends as they stand.
    const origin = new URL(pageUrl).origin;
    const tries = [pageUrl + '..%2f..%2f..%2fetc%2fpasswd', pageUrl + folderName + '/..%2f..%2f' ,
                   pageUrl + '%2e%2e%2f', origin + '/', origin + '/' + '0'.repeat(32) + '/',
                   pageUrl + 'outside/'];
    seen.escapes = [];
    for (const url of tries) {
      const reply = await page.goto(url, { waitUntil: 'load' });
      seen.escapes.push({ url: url.slice(origin.length), status: reply.status() });
    }
  } finally {
    await browser.close();
  }
  process.stdout.write(JSON.stringify(seen) + '\n');
}

main().catch((error) => {
  process.stdout.write(JSON.stringify({ error: String(error && error.stack || error) }) + '\n');
  process.exit(1);
});
