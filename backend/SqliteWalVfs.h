// A SQLite file layer for the connection that writes: it hands the WAL what a commit adds in
// one write instead of two per page.
#pragma once

namespace backend {

// The WAL's layout: a file header, then frames of a header and a page each.
inline constexpr int kWalHeaderBytes = 32;
inline constexpr int kWalFrameHeaderBytes = 24;

// The name of a file layer over SQLite's default one (registered on the first call, not made
// the default) that differs in one way: what a connection appends to a WAL file stays in memory
// until the commit's last page, and then goes to the file in one write, before the commit can
// be seen by anyone. SQLite writes each page of a commit as two writes, a 24-byte frame header
// and the page, so a commit of a hundred pages costs two hundred system calls, and each write
// straddles the kernel's pages; in one write the kernel copies each of its pages once.
//
// Everything else reaches the file as it would: a read, a sync, a size, a truncation, a write
// elsewhere or the file's closing first writes out what waits. A failed write of a commit fails
// the commit. Returns nullptr when SQLite refused the layer: open with the default then.
const char* WalWriteCombiningVfs();

}  // namespace backend
