/*
 * A top-level window with a one-second timer that starts in the constructor, so it ticks in every
 * run mode. In run mode 2, FormCreate records the window's parent as both the initial and the
 * current parent, and each tick calls FollowRuntimeWindow.
 */
#include "grphform.h"

#include "ProgramStart.h"
#include "Quvo_glob.h"
#include "desktop.h"
#include "localise.h"

#include <QTimer>

TGraphForm* GraphForm = nullptr;

TGraphForm::TGraphForm()
    : Timer1(new QTimer(this))
{
    setObjectName(QStringLiteral("GraphForm"));
    setWindowTitle(QStringLiteral("Recherche Variable ..."));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    resize(568, 429);
    Timer1->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, &TGraphForm::Timer1Timer);
    Timer1->start();
    FormCreate();
}

void TGraphForm::FormCreate()
{
    if (RunMode == 2) {
        InitialParentWindow = desktop::parentWindow(this);
        CurrentParentWindow = InitialParentWindow;
    }
    setWindowTitle(FRM_GRAPH_TITEL);
}

void TGraphForm::Timer1Timer()
{
    if (RunMode == 2)
        FollowRuntimeWindow();
}
