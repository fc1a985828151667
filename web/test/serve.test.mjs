// The page's server hands out files of its site folder and nothing else.
import assert from "node:assert/strict";
import { mkdirSync, mkdtempSync, realpathSync, symlinkSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { test } from "node:test";

import { fileFor, startServer } from "../serve.mjs";

test("only regular files inside the site are served", () => {
  const root = realpathSync(mkdtempSync(join(tmpdir(), "jugglestage-serve-")));
  const site = join(root, "site");
  mkdirSync(join(site, "sub"), { recursive: true });
  writeFileSync(join(site, "index.html"), "page");
  writeFileSync(join(site, "jugglestage.wasm"), "wasm");
  writeFileSync(join(root, "secret.txt"), "outside");
  mkdirSync(join(root, "elsewhere"));
  writeFileSync(join(root, "elsewhere", "page.html"), "outside too");
  // Links that lead out of the site, to a file and to a folder; one that stays inside.
  symlinkSync(join(root, "secret.txt"), join(site, "secret.html"));
  symlinkSync(join(root, "elsewhere"), join(site, "out"));
  symlinkSync("/etc/passwd", join(site, "passwd"));
  symlinkSync(join(site, "index.html"), join(site, "home.html"));
  const cases = [
    ["/", join(site, "index.html")],
    ["/?bot=cascade&props=3", join(site, "index.html")],
    ["/jugglestage.wasm", join(site, "jugglestage.wasm")],
    ["/sub", null], // a folder
    ["/sub/", null], // a folder without a page
    ["/missing.js", null],
    ["/../secret.txt", null],
    ["/%2e%2e/secret.txt", null],
    ["/sub/..%2f..%2fsecret.txt", null],
    ["/index.html%00.png", null],
    ["/%zz", null], // not a valid escape
    ["/secret.html", null],
    ["/out/page.html", null],
    ["/passwd", null],
    ["/home.html", join(site, "index.html")], // a link within the site is its target
  ];
  for (const [path, expected] of cases) assert.equal(fileFor(site, path), expected, path);
});

test("a link out of the site is not served over HTTP either", async () => {
  const root = realpathSync(mkdtempSync(join(tmpdir(), "jugglestage-serve-")));
  const site = join(root, "site");
  mkdirSync(site);
  writeFileSync(join(site, "index.html"), "page");
  writeFileSync(join(root, "secret.txt"), "outside");
  symlinkSync(join(root, "secret.txt"), join(site, "secret.html"));
  const server = await startServer(site, "127.0.0.1", 0);
  try {
    const base = `http://127.0.0.1:${server.address().port}`;
    const page = await fetch(`${base}/`);
    assert.equal(page.status, 200);
    assert.equal(await page.text(), "page");
    const leak = await fetch(`${base}/secret.html`);
    assert.equal(leak.status, 404);
    assert.doesNotMatch(await leak.text(), /outside/);
  } finally {
    server.close();
  }
});
