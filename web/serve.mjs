// Serves the built page (build/web/site) over HTTP: `node web/serve.mjs SITE [HOST] [PORT]`.
// Only files inside SITE are served, by GET or HEAD. A file's precompressed copy beside it
// (NAME.br, NAME.gz, written by the build) goes to a client that accepts that encoding.
import {
  closeSync,
  constants,
  createReadStream,
  fstatSync,
  openSync,
  realpathSync,
} from "node:fs";
import { createServer } from "node:http";
import { extname, join, normalize, resolve, sep } from "node:path";
import { fileURLToPath } from "node:url";

const TYPES = {
  ".html": "text/html; charset=utf-8",
  ".js": "text/javascript; charset=utf-8",
  ".wasm": "application/wasm",
  ".data": "application/octet-stream",
  ".png": "image/png",
};

// Resolves a request path to a file inside the site, or null: "..", encoded or not, a
// symbolic link that leads out of the site, and anything that is not a regular file stay
// out. The answer is the file's real path.
export function fileFor(site, urlPath) {
  let path;
  try {
    path = decodeURIComponent(new URL(urlPath, "http://x").pathname);
  } catch {
    return null;
  }
  if (path.includes("\0")) return null;
  if (path.endsWith("/")) path += "index.html";
  try {
    const root = realpathSync(resolve(site));
    const file = normalize(join(root, path));
    if (!file.startsWith(root + sep)) return null;
    const real = realpathSync(file);
    if (!real.startsWith(root + sep)) return null;
    const fd = openSync(real, constants.O_RDONLY | constants.O_NOFOLLOW | constants.O_NONBLOCK);
    try {
      return fstatSync(fd).isFile() ? real : null;
    } finally {
      closeSync(fd);
    }
  } catch {
    return null;
  }
}

// Opens what fileFor chose without following a link put there since, and only if it is
// still a regular file: its descriptor and size, or null.
function openRegular(file) {
  let fd;
  try {
    fd = openSync(file, constants.O_RDONLY | constants.O_NOFOLLOW | constants.O_NONBLOCK);
    const stat = fstatSync(fd);
    if (stat.isFile()) return { fd, size: stat.size };
  } catch {
    // gone or no longer a plain file
  }
  if (fd !== undefined) closeSync(fd);
  return null;
}

// The encodings the request accepts, by the Accept-Encoding header (q=0 refuses one).
function acceptedEncodings(header) {
  const accepted = new Set();
  for (const part of String(header || "").split(",")) {
    const [name, ...params] = part.trim().toLowerCase().split(";");
    const q = params.map((p) => p.trim()).find((p) => p.startsWith("q="));
    if (name && !(q && Number(q.slice(2)) === 0)) accepted.add(name);
  }
  return accepted;
}

const ENCODINGS = [
  ["br", ".br"],
  ["gzip", ".gz"],
];

// The precompressed copy of `file` to send, opened, with its encoding; null for the file
// itself. The copy must pass fileFor's checks too and be no older than the file: a stale
// one from an earlier build would hand out the old page.
function compressedFor(site, file, request) {
  const accepted = acceptedEncodings(request.headers["accept-encoding"]);
  const root = realpathSync(resolve(site));
  const path = file.slice(root.length).split(sep).map(encodeURIComponent).join("/");
  for (const [encoding, suffix] of ENCODINGS) {
    if (!accepted.has(encoding)) continue;
    const copy = fileFor(site, path + suffix);
    const opened = copy && openRegular(copy);
    if (!opened) continue;
    const original = openRegular(file);
    const fresh = original && fstatSync(opened.fd).mtimeMs >= fstatSync(original.fd).mtimeMs;
    if (original) closeSync(original.fd);
    if (fresh) return { ...opened, encoding };
    closeSync(opened.fd);
  }
  return null;
}

export function startServer(site, host, port) {
  const server = createServer((request, response) => {
    if (request.method !== "GET" && request.method !== "HEAD") {
      response.writeHead(405, { Allow: "GET, HEAD" }).end();
      return;
    }
    const file = fileFor(site, request.url);
    const opened = file && openRegular(file);
    if (!opened) {
      response.writeHead(404, { "Content-Type": "text/plain" }).end("not found\n");
      return;
    }
    const compressed = compressedFor(site, file, request);
    if (compressed) closeSync(opened.fd);
    const sent = compressed || opened;
    const headers = {
      "Content-Type": TYPES[extname(file)] || "application/octet-stream",
      "Content-Length": sent.size,
      "Cache-Control": "no-cache",
      Vary: "Accept-Encoding",
    };
    if (compressed) headers["Content-Encoding"] = compressed.encoding;
    response.writeHead(200, headers);
    if (request.method === "HEAD") {
      closeSync(sent.fd);
      response.end();
    } else {
      createReadStream(null, { fd: sent.fd }).pipe(response);
    }
  });
  return new Promise((done, fail) => {
    server.once("error", fail);
    server.listen(port, host, () => done(server));
  });
}

if (process.argv[1] && resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
  const [site, host = "127.0.0.1", port = "8080"] = process.argv.slice(2);
  if (!site) {
    console.error("usage: node web/serve.mjs SITE [HOST] [PORT]");
    process.exit(2);
  }
  const server = await startServer(site, host, Number(port));
  const { port: bound } = server.address();
  console.log(`Juggle Stage on http://${host === "0.0.0.0" ? "<this machine's address>" : host}:${bound}/`);
}
