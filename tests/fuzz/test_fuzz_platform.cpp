// The platform readers over a bounded, seeded set of mutated inputs.
#include "DbfWriter.h"
#include "fuzzing.h"
#include "platform_fuzz.h"

#include <gtest/gtest.h>

namespace {

constexpr int mutations = 400;

TEST(FuzzPlatform, DbfTableSurvivesMutatedTables)
{
    demogen::DbfContent tags;
    tags.fields = {{"NAME", 'C', 20}, {"COMMENT", 'C', 30}, {"VALUE", 'N', 8, 2}};
    tags.rows = {{"PUMP1", QString::fromUtf8("Pompe été"), "1.5"}, {"GONE", "x", "2"}, {"P3", "", "-3"}};
    tags.deletedRows = {1};
    demogen::DbfContent master;
    master.fields = {{"NAME", 'C', 10}, {"PATH", 'C', 60}};
    master.rows = {{"PLANT", "c:\\Plant"}};
    master.languageDriver = 0;
    vxfuzz::runMutated(fuzzDbfTable, {demogen::dbfBytes(tags), demogen::dbfBytes(master)}, mutations);
}

TEST(FuzzPlatform, ProfileTextSurvivesMutatedFiles)
{
    const QByteArray ini = "USER=c:\\Vexora\\User\\\r\n[Kalvo]\r\nPath=c:\\Kalvo\r\nFilterMask=\r\n"
                           "\r\n[VXEDIT]\r\nDATA=c:\\data\\\r\n";
    vxfuzz::runMutated(fuzzProfileText, {ini, "[kalvo]\nA=1", ""}, mutations);
}

TEST(FuzzPlatform, TextLinesSurviveMutatedFiles)
{
    const QByteArray tasks = "08:30\tpump.prg\r\n12:00\tvalve1.prg\r\n";
    const QByteArray names = "F\xE9ri\xE9\r\n\r\n#Old\r\n";
    vxfuzz::runMutated(fuzzTextLines, {tasks, names}, mutations);
}

} // namespace
