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

// Whether this input is one of the sample (about one in `every`) that also gets the slow checks.
// Chosen by the input's bytes, not by a counter, so that a finding replays from its file alone.
inline bool sampled(const uint8_t *data, size_t size, unsigned every = 32)
{
    uint32_t h = 2166136261u; // FNV-1a
    for (size_t i = 0; i < size; ++i)
        h = (h ^ data[i]) * 16777619u;
    return h % every == 0;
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
