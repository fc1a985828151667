// The page's server hands out files of its site folder and nothing else.
import assert from "node:assert/strict";
import {
  mkdirSync,
  mkdtempSync,
  readFileSync,
  realpathSync,
  rmSync,
  symlinkSync,
  utimesSync,
  writeFileSync,
} from "node:fs";
import { get } from "node:http";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { test } from "node:test";
import { brotliDecompressSync, gunzipSync } from "node:zlib";

import { compressSite } from "../compress.mjs";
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

// One GET with exactly these headers (fetch would add an Accept-Encoding of its own).
function rawGet(url, headers) {
  return new Promise((done, fail) => {
    get(url, { headers }, (response) => {
      const chunks = [];
      response.on("data", (c) => chunks.push(c));
      response.on("end", () => done({ headers: response.headers, body: Buffer.concat(chunks) }));
    }).on("error", fail);
  });
}

test("a precompressed copy goes to a client that accepts it, never a stale or outside one", async () => {
  const root = realpathSync(mkdtempSync(join(tmpdir(), "jugglestage-serve-")));
  const site = join(root, "site");
  mkdirSync(site);
  const page = "<p>" + "juggle ".repeat(500) + "</p>";
  writeFileSync(join(site, "index.html"), page);
  writeFileSync(join(site, "jugglestage.js"), "console.log('old');");
  writeFileSync(join(site, "fresh.js"), "console.log('fresh');");
  writeFileSync(join(site, "notes.txt"), "left alone");
  compressSite(site);
  // Rebuilt after its copies were written: they are stale.
  writeFileSync(join(site, "jugglestage.js"), "console.log('new');");
  utimesSync(join(site, "jugglestage.js"), new Date(), new Date(Date.now() + 60000));
  // A copy that is a link out of the site.
  writeFileSync(join(root, "secret.gz"), "outside");
  rmSync(join(site, "fresh.js.gz"));
  symlinkSync(join(root, "secret.gz"), join(site, "fresh.js.gz"));
  const server = await startServer(site, "127.0.0.1", 0);
  const base = `http://127.0.0.1:${server.address().port}`;
  const decode = { br: brotliDecompressSync, gzip: gunzipSync };
  const cases = [
    // path, Accept-Encoding, encoding expected, body expected
    ["/", "gzip, deflate, br", "br", page],
    ["/", "gzip", "gzip", page],
    ["/", "br;q=0, gzip;q=0.5", "gzip", page],
    ["/", "identity", undefined, page],
    ["/", undefined, undefined, page],
    ["/jugglestage.js", "gzip, br", undefined, "console.log('new');"],
    ["/fresh.js", "gzip", undefined, "console.log('fresh');"],
  ];
  try {
    for (const [path, accept, encoding, body] of cases) {
      const what = `${path} ${accept}`;
      const reply = await rawGet(base + path, accept ? { "Accept-Encoding": accept } : {});
      assert.equal(reply.headers["content-encoding"], encoding, what);
      assert.equal(reply.headers.vary, "Accept-Encoding", what);
      assert.equal(Number(reply.headers["content-length"]), reply.body.length, what);
      const text = (encoding ? decode[encoding](reply.body) : reply.body).toString();
      assert.equal(text, body, what);
      if (encoding) assert.ok(reply.body.length < Buffer.byteLength(body), what);
    }
    assert.equal(readFileSync(join(site, "notes.txt"), "utf8"), "left alone");
    assert.equal((await rawGet(`${base}/notes.txt.gz`, {})).body.toString(), "not found\n");
  } finally {
    server.close();
  }
});
