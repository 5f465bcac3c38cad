// Object download from bucket "halvo-sync" and tus 1.0.0 resumable uploads.
import { HttpError, readBody, sendEmpty, sendJson } from './http.js';

export const MAX_OBJECT = 25000000;
export const MAX_CHUNK = 8 * 1024 * 1024;
const KEY = /^[0-9a-f]{64}$/;
const UUID = /^[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}$/;
const TUS_HEADERS = { 'Tus-Resumable': '1.0.0' };

const notFound = () => new HttpError(404, 'Object not found', 'not_found', { error: 'not_found' });

export async function getObject(db, uid, owner, key, res) {
  if (!UUID.test(owner) || !KEY.test(key)) throw notFound();
  const bytes = await db.account(uid, async (c) =>
    (await c.query('SELECT halvo.storage_read($1::uuid, $2) AS b', [owner, key])).rows[0].b);
  if (!bytes) throw notFound();
  res.writeHead(200, { 'Content-Type': 'application/octet-stream', 'Content-Length': bytes.length,
    'Cache-Control': 'no-store' });
  res.end(bytes);
}

function parseMetadata(header) {
  const out = {};
  if (typeof header !== 'string' || header === '') return out;
  for (const pair of header.split(',')) {
    const [k, v = ''] = pair.trim().split(' ');
    if (!k) continue;
    out[k] = Buffer.from(v, 'base64').toString('utf8');
  }
  return out;
}

function requireTus(req) {
  if (req.headers['tus-resumable'] !== '1.0.0') {
    throw new HttpError(412, 'Tus-Resumable 1.0.0 is required.', 'tus_version', {});
  }
}

function integerHeader(value) {
  return typeof value === 'string' && /^\d{1,15}$/.test(value) ? Number(value) : null;
}

export async function createUpload(config, db, uid, req, res, base) {
  requireTus(req);
  const length = integerHeader(req.headers['upload-length']);
  if (length === null) throw new HttpError(400, 'Upload-Length is required.', 'invalid_upload_length');
  if (length > MAX_OBJECT) throw new HttpError(413, 'The object is larger than 25,000,000 bytes.', 'payload_too_large');
  const meta = parseMetadata(req.headers['upload-metadata']);
  if (meta.bucketName !== 'halvo-sync') throw new HttpError(404, 'Bucket not found', 'bucket_not_found');
  const m = /^([0-9a-f-]{36})\/([0-9a-f]{64})$/.exec(meta.objectName ?? '');
  if (!m || !KEY.test(m[2])) throw new HttpError(400, 'The object name must be the account id and a media key.', 'invalid_key');
  if (m[1] !== uid) throw new HttpError(403, 'Objects are uploaded to the own account only.', 'unauthorized');
  const upsert = String(req.headers['x-upsert'] ?? 'false').toLowerCase() === 'true';
  await readBody(req, 0);
  const id = await db.account(uid, async (c) =>
    (await c.query('SELECT halvo.upload_create($1, $2, $3, $4) AS id', [m[2], length, config.uploadTtlSeconds, upsert])).rows[0].id);
  const path = `/storage/v1/upload/resumable/${id}`;
  const origin = config.faults?.locationOrigin ?? base;
  sendEmpty(res, 201, { ...TUS_HEADERS, Location: config.locationMode === 'relative' ? path.slice(1) : origin + path });
}

export async function headUpload(config, db, uid, id, req, res) {
  requireTus(req);
  if (config.faults?.headStatus) return sendEmpty(res, config.faults.headStatus, { ...TUS_HEADERS });
  const row = UUID.test(id) ? await db.account(uid, async (c) =>
    (await c.query('SELECT * FROM halvo.upload_state($1::uuid)', [id])).rows[0]) : null;
  if (!row) return sendEmpty(res, 404, { ...TUS_HEADERS, 'Cache-Control': 'no-store' });
  if (row.status === 'gone') return sendEmpty(res, 410, { ...TUS_HEADERS, 'Cache-Control': 'no-store' });
  return sendEmpty(res, 200, { ...TUS_HEADERS, 'Cache-Control': 'no-store',
    'Upload-Offset': String(row.upload_offset), 'Upload-Length': String(row.length) });
}

export async function patchUpload(config, db, uid, id, req, res) {
  requireTus(req);
  if (String(req.headers['content-type'] ?? '').split(';')[0].trim() !== 'application/offset+octet-stream') {
    throw new HttpError(415, 'Content-Type must be application/offset+octet-stream.', 'unsupported_media_type');
  }
  const offset = integerHeader(req.headers['upload-offset']);
  if (offset === null) throw new HttpError(400, 'Upload-Offset is required.', 'invalid_upload_offset');
  if (!UUID.test(id)) throw new HttpError(404, 'Upload not found', 'not_found');
  const faults = config.faults;
  const drop = faults?.dropPatchAfterBytes !== undefined && (faults.dropPatchCount ?? 1) > 0
    ? (size) => {
      if (size >= faults.dropPatchAfterBytes && !req.socket.destroyed) {
        faults.dropPatchCount = (faults.dropPatchCount ?? 1) - 1;
        req.socket.destroy();
      }
    }
    : null;
  const chunk = await readBody(req, MAX_CHUNK, drop);
  const row = await db.account(uid, async (c) =>
    (await c.query('SELECT * FROM halvo.upload_append($1::uuid, $2, $3)', [id, offset, chunk])).rows[0]);
  switch (row.status) {
    case 'ok':
    case 'complete':
      return sendEmpty(res, 204, { ...TUS_HEADERS, 'Upload-Offset': String(row.new_offset) });
    case 'missing':
      throw new HttpError(404, 'Upload not found', 'not_found');
    case 'gone':
      throw new HttpError(410, 'The upload has expired or was dropped.', 'gone');
    case 'conflict':
      throw new HttpError(409, 'Upload-Offset does not match the upload.', 'offset_mismatch');
    case 'too_long':
      throw new HttpError(400, 'The chunk runs past Upload-Length.', 'invalid_upload_length');
    case 'dropped':
      throw new HttpError(400, 'The uploaded bytes do not match the object name; the upload was dropped.', 'hash_mismatch');
    default:
      throw new HttpError(500, 'The server could not complete the request.', 'internal_error');
  }
}

export function tusOptions(res) {
  sendEmpty(res, 204, { ...TUS_HEADERS, 'Tus-Version': '1.0.0', 'Tus-Extension': 'creation',
    'Tus-Max-Size': String(MAX_OBJECT) });
}

export { sendJson };
