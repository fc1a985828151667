// Writes a brotli (NAME.br) and a gzip (NAME.gz) copy beside each of the site's page files,
// so that the page server sends them compressed: `node web/compress.mjs SITE`.
import { readFileSync, readdirSync, writeFileSync } from "node:fs";
import { extname, join } from "node:path";
import { brotliCompressSync, constants, gzipSync } from "node:zlib";

const COMPRESSED = new Set([".html", ".js", ".wasm", ".data"]);

export function compressSite(site) {
  for (const name of readdirSync(site)) {
    if (!COMPRESSED.has(extname(name))) continue;
    const data = readFileSync(join(site, name));
    writeFileSync(join(site, name + ".gz"), gzipSync(data, { level: 9 }));
    writeFileSync(
      join(site, name + ".br"),
      brotliCompressSync(data, {
        params: {
          [constants.BROTLI_PARAM_QUALITY]: 9,
          [constants.BROTLI_PARAM_SIZE_HINT]: data.length,
        },
      }),
    );
  }
}

if (process.argv[2]) compressSite(process.argv[2]);
