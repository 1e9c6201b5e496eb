#pragma once
// A grid without fixed column, editing and tabs on, filled column by column.

#include "StringGrid.h"

#include <QStringList>
#include <gtest/gtest.h>

#include <memory>

class GridFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        grid = std::make_unique<TImpStringgrid>();
        grid->setFixedCols(0);
        grid->setOptions(goEditing | goTabs);
        grid->resize(400, 300);
    }

    // Rows 1.. of one column; the row count becomes one more than the texts.
    void fillColumn(int col, const QStringList& texts)
    {
        grid->setRowCount(int(texts.size()) + 1);
        for (int i = 0; i < texts.size(); ++i)
            grid->setCells(col, i + 1, texts[i]);
    }

    QStringList column(int col, int rows = -1) const
    {
        QStringList texts;
        const int last = rows < 0 ? grid->RowCount() - 1 : rows;
        for (int row = 1; row <= last; ++row)
            texts << grid->Cells(col, row);
        return texts;
    }

    std::unique_ptr<TImpStringgrid> grid;
};
