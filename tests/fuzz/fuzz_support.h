#pragma once
// What the fuzz targets share: a scratch file of their own, a check that aborts (so the fuzzer
// keeps the input) with a readable reason, and short names from a small alphabet. Bytes read as
// text, and text written as bytes, go through the tests' own code page table (cp1252::).
#include "support/code_page_text.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <cstdio>
#include <cstdlib>
#include <fuzzer/FuzzedDataProvider.h>
#include <string_view>
#include <unistd.h>

#define FUZZ_CHECK(condition)                                                                                \
    do {                                                                                                     \
        if (!(condition)) {                                                                                  \
            std::fprintf(stderr, "check failed: %s (%s:%d)\n", #condition, __FILE__, __LINE__);              \
            std::abort();                                                                                    \
        }                                                                                                    \
    } while (false)

// A file in the temporary folder named after the process, so parallel runs never share one.
inline QString scratchPath(const char* name) {
    return QDir::tempPath() +
           QStringLiteral("/pellix-fuzz-%1-%2").arg(getpid()).arg(QString::fromLatin1(name));
}

inline void putBytes(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
        std::abort();
}

inline QByteArray fileBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A name of 1 to `maxLength` characters from `alphabet`: a small alphabet makes names collide, and
// collisions are what the settings file targets look for.
inline QString fuzzName(FuzzedDataProvider& in, std::string_view alphabet, int maxLength) {
    QString s;
    const int length = in.ConsumeIntegralInRange(1, maxLength);
    for (int i = 0; i < length; ++i)
        s += QLatin1Char(alphabet[in.ConsumeIntegralInRange<size_t>(0, alphabet.size() - 1)]);
    return s;
}
