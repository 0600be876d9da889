#pragma once

// Shared by the fuzz targets: the input as bytes and as reply text, and the check that whatever a
// reader put into the tables can be saved and opened again.

#include "core/document.h"
#include "core/files/channel_file.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace jovfuzz {

inline QByteArray bytes(const uint8_t *data, size_t size)
{
    return QByteArray(reinterpret_cast<const char *>(data), qsizetype(size));
}

// The file written from `mem` must always open again; a failure is a finding.
inline void savedFileOpens(const jov::Memory &mem)
{
    const QByteArray file = jov::channel_file_bytes(mem);
    jov::Memory again;
    const jov::ReadResult r = jov::read_channel_bytes(file, again);
    if (!r.ok) {
        std::fprintf(stderr, "written file does not open: %s\n", qPrintable(r.message()));
        std::abort();
    }
}

} // namespace jovfuzz
