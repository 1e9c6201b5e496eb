// pagehost's scripts and page files over a bounded, seeded set of mutations.
#include "fuzzing.h"
#include "pagefile_fuzz.h"
#include "pagehost_fuzz.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

std::vector<QByteArray> seeds(const QString& target)
{
    std::vector<QByteArray> result;
    const QDir corpus(QStringLiteral(VX_SOURCE_DIR "/tests/fuzz/corpus/") + target);
    for (const QString& name : corpus.entryList(QDir::Files, QDir::Name)) {
        QFile file(corpus.filePath(name));
        if (file.open(QIODevice::ReadOnly))
            result.push_back(file.readAll());
    }
    return result;
}

TEST(FuzzPagehost, ScriptsAndPagesSurviveMutation)
{
    const std::vector<QByteArray> inputs = seeds(QStringLiteral("fuzz_pagehost"));
    ASSERT_FALSE(inputs.empty());
    vxfuzz::runMutated(fuzzPagehost, inputs, 150);
}

TEST(FuzzPagehost, PageFilesReadBackWholeAfterMutation)
{
    const std::vector<QByteArray> inputs = seeds(QStringLiteral("fuzz_pagefile"));
    ASSERT_FALSE(inputs.empty());
    vxfuzz::runMutated(fuzzPageFile, inputs, 1000);
}

} // namespace
