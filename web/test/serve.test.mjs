// The page's server hands out files of its site folder and nothing else.
import assert from "node:assert/strict";
import { mkdirSync, mkdtempSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { test } from "node:test";

import { fileFor } from "../serve.mjs";

test("only regular files inside the site are served", () => {
  const root = mkdtempSync(join(tmpdir(), "jugglestage-serve-"));
  const site = join(root, "site");
  mkdirSync(join(site, "sub"), { recursive: true });
  writeFileSync(join(site, "index.html"), "page");
  writeFileSync(join(site, "jugglestage.wasm"), "wasm");
  writeFileSync(join(root, "secret.txt"), "outside");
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
  ];
  for (const [path, expected] of cases) assert.equal(fileFor(site, path), expected, path);
});
