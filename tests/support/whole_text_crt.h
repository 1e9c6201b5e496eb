#pragma once
// The control runtime's windowless items as drawn texts for wholetext: each
// label's caption in its rectangle, each other item (pictures, shapes) an
// obstacle.

#include "whole_text.h"

#include <Label.h>
#include <WindowlessControl.h>

#include <QWidget>

namespace wholetext {

// Adds the visible windowless items on `root` and on every widget inside it.
inline void addWindowless(QWidget* root, Options& options)
{
    QList<QWidget*> hosts = root->findChildren<QWidget*>();
    hosts.prepend(root);
    for (QWidget* host : hosts) {
        for (crt::WindowlessControl* item : host->findChildren<crt::WindowlessControl*>(Qt::FindDirectChildrenOnly)) {
            if (!item->isVisible())
                continue;
            DrawnText d;
            d.item = item;
            d.host = host;
            d.rect = item->pixelRect();
            d.name = item->objectName().isEmpty() ? QString::fromLatin1(item->metaObject()->className())
                                                  : item->objectName();
            if (auto* label = qobject_cast<crt::Label*>(item)) {
                static const Qt::Alignment aligns[] = {Qt::AlignLeft, Qt::AlignRight, Qt::AlignHCenter};
                d.lines = label->caption().split(u'\n');
                d.font = label->font()->qfont();
                d.alignment = aligns[label->alignment()] | Qt::AlignTop;
            }
            options.drawn.push_back(d);
        }
    }
}

} // namespace wholetext
