// Small HTTP helpers: JSON answers, bounded body reading, error objects.
export class HttpError extends Error {
  constructor(status, message, code, extra = {}) {
    super(message);
    this.status = status;
    this.code = code;
    this.extra = extra;
  }
}

export function sendJson(res, status, value, headers = {}) {
  const body = typeof value === 'string' ? value : JSON.stringify(value);
  res.writeHead(status, { 'Content-Type': 'application/json; charset=utf-8',
    'Content-Length': Buffer.byteLength(body), ...headers });
  res.end(body);
}

export function sendEmpty(res, status, headers = {}) {
  res.writeHead(status, headers);
  res.end();
}

export function sendError(res, err, headers = {}) {
  const status = err instanceof HttpError ? err.status : 500;
  const body = err instanceof HttpError
    ? { message: err.message, code: err.code, ...err.extra }
    : { message: 'The server could not complete the request.', code: 'internal_error' };
  if (res.headersSent) {
    res.destroy();
    return;
  }
  sendJson(res, status, body, headers);
}

// The bytes of request bodies held in memory at once, over all requests. A request takes its
// bytes as they arrive (req.halvoBudget, req.halvoHeld) and gives them back when it is answered.
export class BodyBudget {
  constructor(bytes) {
    this.available = bytes;
  }

  take(req, n) {
    if (n > this.available) return false;
    this.available -= n;
    req.halvoHeld = (req.halvoHeld ?? 0) + n;
    return true;
  }

  release(req) {
    this.available += req.halvoHeld ?? 0;
    req.halvoHeld = 0;
  }
}

const busy = () => new HttpError(503, 'The server is busy; try again later.', 'server_busy');

export function readBody(req, limit, onBytes = null) {
  return new Promise((resolve, reject) => {
    const budget = req.halvoBudget ?? null;
    const declared = Number(req.headers['content-length']);
    if (Number.isFinite(declared) && declared > limit) {
      reject(new HttpError(413, 'The request body is too large.', 'payload_too_large'));
      req.resume();
      return;
    }
    if (budget && Number.isFinite(declared) && declared > budget.available) {
      reject(busy());
      req.resume();
      return;
    }
    let chunks = [];
    let size = 0;
    let failed = false;
    req.on('data', (chunk) => {
      if (failed) return;
      size += chunk.length;
      if (onBytes) onBytes(size);
      if (size > limit) {
        failed = true;
        chunks = [];
        reject(new HttpError(413, 'The request body is too large.', 'payload_too_large'));
        return;
      }
      if (budget && !budget.take(req, chunk.length)) {
        failed = true;
        chunks = [];
        reject(busy());
        return;
      }
      chunks.push(chunk);
    });
    req.on('end', () => { if (!failed) resolve(Buffer.concat(chunks, size)); });
    req.on('aborted', () => { failed = true; reject(new HttpError(400, 'The request was interrupted.', 'aborted')); });
    req.on('error', (e) => { if (!failed) { failed = true; reject(e); } });
  });
}

export async function readJson(req, limit) {
  const raw = await readBody(req, limit);
  try {
    return JSON.parse(raw.toString('utf8'));
  } catch {
    throw new HttpError(400, 'The request body is not valid JSON.', 'invalid_json');
  }
}

export function bearer(req) {
  const h = req.headers.authorization;
  if (typeof h !== 'string') return null;
  const m = /^Bearer ([A-Za-z0-9._~+/=-]+)$/.exec(h);
  return m ? m[1] : null;
}
