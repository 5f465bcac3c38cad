// A certificate authority and a server certificate for 127.0.0.1, made with openssl. Keys are
// written with mode 0600 and never leave the given folder.
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';

function openssl(args, cwd) {
  execFileSync('openssl', args, { cwd, stdio: ['ignore', 'ignore', 'pipe'] });
}

const DAY = 86400;
const CA_DAYS = 365;
const SERVER_DAYS = 30;

function validFor(file, seconds) {
  try {
    execFileSync('openssl', ['x509', '-in', file, '-noout', '-checkend', String(seconds)], { stdio: 'ignore' });
    return true;
  } catch {
    return false;
  }
}

// Kept certificates are used while both have a day left. An expiring server certificate is issued
// again by the kept CA (so clients that trust it go on working) while the CA outlives the new
// certificate; otherwise both are made anew.
export function ensureCertificates(dir) {
  const files = {
    caCert: path.join(dir, 'ca.crt'),
    caKey: path.join(dir, 'ca.key'),
    cert: path.join(dir, 'server.crt'),
    key: path.join(dir, 'server.key'),
  };
  const present = Object.values(files).every((f) => fs.existsSync(f));
  if (present && validFor(files.cert, DAY) && validFor(files.caCert, DAY)) return files;
  const keepCa = present && validFor(files.caCert, (SERVER_DAYS + 1) * DAY);
  fs.mkdirSync(dir, { recursive: true, mode: 0o700 });
  const ext = path.join(dir, 'server.ext');
  fs.writeFileSync(ext, [
    'basicConstraints=CA:FALSE',
    'keyUsage=digitalSignature,keyEncipherment',
    'extendedKeyUsage=serverAuth',
    'subjectAltName=IP:127.0.0.1,DNS:localhost',
    '',
  ].join('\n'));
  const old = process.umask(0o077);
  try {
    if (!keepCa) {
      openssl(['req', '-x509', '-newkey', 'rsa:2048', '-nodes', '-sha256', '-days', String(CA_DAYS),
        '-subj', '/CN=Zurire Halvo development CA', '-keyout', files.caKey, '-out', files.caCert,
        '-addext', 'basicConstraints=critical,CA:TRUE', '-addext', 'keyUsage=critical,keyCertSign,cRLSign'], dir);
    }
    openssl(['req', '-newkey', 'rsa:2048', '-nodes', '-sha256', '-subj', '/CN=127.0.0.1',
      '-keyout', files.key, '-out', path.join(dir, 'server.csr')], dir);
    openssl(['x509', '-req', '-in', path.join(dir, 'server.csr'), '-CA', files.caCert, '-CAkey', files.caKey,
      '-CAcreateserial', '-days', String(SERVER_DAYS), '-sha256', '-extfile', ext, '-out', files.cert], dir);
  } finally {
    process.umask(old);
  }
  fs.chmodSync(files.caCert, 0o644);
  return files;
}
