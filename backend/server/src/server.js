// The development server: HTTPS on 127.0.0.1, the auth, rpc, storage and tus routes of the
// hosted API. Logs carry method, route pattern and status only.
import crypto from 'node:crypto';
import fs from 'node:fs';
import https from 'node:https';
import { Auth } from './auth.js';
import { Database } from './db.js';
import { bearer, BodyBudget, HttpError, readJson, sendEmpty, sendError, sendJson } from './http.js';
import { prepareCall } from './rpc.js';
import { createUpload, getObject, headUpload, patchUpload, tusOptions } from './storage.js';

const AUTH_LIMIT = 64 * 1024;
const RPC_LIMIT = 128 * 1024 * 1024;
const TUS_BASE = '/storage/v1/upload/resumable';
const OBJECT_BASE = '/storage/v1/object/authenticated/halvo-sync/';

function keyMatches(given, expected) {
  if (typeof given !== 'string') return false;
  const a = crypto.createHash('sha256').update(given).digest();
  const b = crypto.createHash('sha256').update(expected).digest();
  return crypto.timingSafeEqual(a, b);
}

function route(method, pathname) {
  if (pathname === '/auth/v1/signup') return { name: 'signup', pattern: pathname, method: 'POST' };
  if (pathname === '/auth/v1/token') return { name: 'token', pattern: pathname, method: 'POST' };
  if (pathname === '/auth/v1/user') return { name: 'user', pattern: pathname, method: 'GET' };
  if (pathname === '/auth/v1/logout') return { name: 'logout', pattern: pathname, method: 'POST' };
  let m = /^\/rest\/v1\/rpc\/([A-Za-z0-9_]{1,63})$/.exec(pathname);
  if (m) return { name: 'rpc', pattern: `/rest/v1/rpc/${m[1]}`, method: 'POST', proc: m[1] };
  if (pathname.startsWith(OBJECT_BASE)) {
    m = /^([^/]+)\/([^/]+)$/.exec(pathname.slice(OBJECT_BASE.length));
    if (m) return { name: 'object', pattern: `${OBJECT_BASE}:owner/:key`, method: 'GET', owner: m[1].toLowerCase(), key: m[2] };
  }
  if (pathname === TUS_BASE || pathname === `${TUS_BASE}/`) {
    return { name: method === 'OPTIONS' ? 'tus-options' : 'tus-create', pattern: TUS_BASE, method: method === 'OPTIONS' ? 'OPTIONS' : 'POST' };
  }
  m = /^\/storage\/v1\/upload\/resumable\/([^/]+)$/.exec(pathname);
  if (m) {
    if (method === 'HEAD') return { name: 'tus-head', pattern: `${TUS_BASE}/:id`, method, id: m[1] };
    return { name: 'tus-patch', pattern: `${TUS_BASE}/:id`, method: 'PATCH', id: m[1] };
  }
  return null;
}

export class HalvoServer {
  constructor(config, { log = (line) => process.stderr.write(`${line}\n`) } = {}) {
    this.config = config;
    this.log = log;
    this.db = new Database(config.database, config.poolSize);
    this.auth = new Auth(config, this.db);
    this.bodyBudget = new BodyBudget(config.bodyBudgetBytes);
    this.server = https.createServer({
      cert: fs.readFileSync(config.tlsCert), key: fs.readFileSync(config.tlsKey),
      handshakeTimeout: config.idleTimeoutMs,
    }, (req, res) => this.handle(req, res));
    this.server.keepAliveTimeout = 5000;
    this.server.requestTimeout = 120000;
    // A connection must begin its first request within idleTimeoutMs; between requests the
    // keep-alive time-out applies, and a request's own time is bounded by requestTimeout.
    this.server.on('secureConnection', (socket) => socket.setTimeout(config.idleTimeoutMs));
    // Connections beyond this are closed at once, so idle ones cannot use up file descriptors.
    this.server.maxConnections = config.maxConnections;
  }

  async listen() {
    await new Promise((resolve, reject) => {
      this.server.once('error', reject);
      this.server.listen(this.config.port, this.config.host, resolve);
    });
    this.port = this.server.address().port;
    this.url = `https://127.0.0.1:${this.port}`;
    return this;
  }

  async close() {
    this.server.closeAllConnections?.();
    await new Promise((resolve) => this.server.close(() => resolve()));
    await this.db.close();
  }

  async handle(req, res) {
    let pattern = 'unknown';
    res.on('finish', () => this.log(`${req.method} ${pattern} ${res.statusCode}`));
    res.on('close', () => {
      this.bodyBudget.release(req);
      if (!res.writableFinished) this.log(`${req.method} ${pattern} aborted`);
    });
    req.halvoBudget = this.bodyBudget;
    req.socket.setTimeout(0);
    const tusHeaders = {};
    try {
      const url = new URL(req.url, 'https://127.0.0.1');
      const r = route(req.method, url.pathname);
      if (r) pattern = r.pattern;
      if (r && r.name.startsWith('tus')) tusHeaders['Tus-Resumable'] = '1.0.0';
      if (!keyMatches(req.headers.apikey, this.config.publishableKey)) {
        throw new HttpError(401, 'Invalid API key', 'invalid_api_key');
      }
      if (!r) throw new HttpError(404, 'Not found', 'not_found');
      if (req.method !== r.method) throw new HttpError(405, 'Method not allowed', 'method_not_allowed');
      if (await this.injectFault(r, res)) return;
      await this.dispatch(r, url, req, res);
    } catch (err) {
      if (!(err instanceof HttpError)) this.log(`${req.method} ${pattern} failed: ${err?.code ?? 'error'}`);
      sendError(res, err, tusHeaders);
    }
  }

  // Test faults (configuration member "faults", absent in normal use): a delay before answering
  // a route, or a 500 with an HTML body.
  async injectFault(r, res) {
    const faults = this.config.faults;
    if (!faults) return false;
    const delay = faults.delayMs?.[r.pattern];
    if (delay) await new Promise((resolve) => { setTimeout(resolve, delay); });
    if (faults.htmlErrorRoutes?.includes(r.pattern)) {
      const body = '<html><body><h1>502 Bad Gateway</h1></body></html>';
      res.writeHead(500, { 'Content-Type': 'text/html', 'Content-Length': Buffer.byteLength(body) });
      res.end(body);
      return true;
    }
    return false;
  }

  async dispatch(r, url, req, res) {
    switch (r.name) {
      case 'signup': {
        const body = await readJson(req, AUTH_LIMIT);
        return sendJson(res, 200, await this.auth.signup(body));
      }
      case 'token': {
        const grant = url.searchParams.get('grant_type');
        const body = await readJson(req, AUTH_LIMIT);
        if (grant === 'password') return sendJson(res, 200, await this.auth.password(body));
        if (grant === 'refresh_token') return sendJson(res, 200, await this.auth.refresh(body));
        throw new HttpError(400, 'Unsupported grant type', 'unsupported_grant_type',
          { error: 'unsupported_grant_type', error_description: 'Unsupported grant type' });
      }
      case 'user':
        return sendJson(res, 200, await this.auth.user(bearer(req)));
      case 'logout':
        await this.auth.logout(bearer(req));
        return sendEmpty(res, 204);
      case 'rpc': {
        const uid = await this.auth.verify(bearer(req));
        const body = await readJson(req, RPC_LIMIT);
        const forced = this.config.faults?.pageSize;
        if (forced && r.proc === 'halvo_sync_pull_review' && Number.isSafeInteger(body?.page_size)) {
          body.page_size = Math.min(body.page_size, forced);
        }
        const call = prepareCall(r.proc, body);
        const result = await this.db.account(uid, async (c) => (await c.query(call.sql, call.values)).rows[0].r);
        if (call.empty) return sendEmpty(res, 204);
        return sendJson(res, 200, result);
      }
      case 'object': {
        const uid = await this.auth.verify(bearer(req));
        return getObject(this.db, uid, r.owner, r.key, res);
      }
      case 'tus-options':
        return tusOptions(res);
      case 'tus-create': {
        const uid = await this.auth.verify(bearer(req));
        return createUpload(this.config, this.db, uid, req, res, this.url);
      }
      case 'tus-head': {
        const uid = await this.auth.verify(bearer(req));
        return headUpload(this.config, this.db, uid, r.id, req, res);
      }
      case 'tus-patch': {
        const uid = await this.auth.verify(bearer(req));
        return patchUpload(this.config, this.db, uid, r.id, req, res);
      }
      default:
        throw new HttpError(404, 'Not found', 'not_found');
    }
  }
}
