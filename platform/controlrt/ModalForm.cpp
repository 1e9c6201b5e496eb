#include "ModalForm.h"

#include <QApplication>
#include <QDialog>

namespace crt {

namespace {
ModalHandler& modalHandler()
{
    static ModalHandler h;
    return h;
}
std::function<void()>& beepHandler()
{
    static std::function<void()> h;
    return h;
}
}

int showModal(QDialog& form)
{
    if (modalHandler()) {
        const int result = modalHandler()(form);
        form.setResult(result);
        return result;
    }
    return form.exec();
}

ModalHandler setModalHandler(ModalHandler handler)
{
    ModalHandler previous = std::move(modalHandler());
    modalHandler() = std::move(handler);
    return previous;
}

void Beep()
{
    if (beepHandler())
        beepHandler()();
    else
        QApplication::beep();
}

std::function<void()> setBeepHandler(std::function<void()> handler)
{
    auto previous = std::move(beepHandler());
    beepHandler() = std::move(handler);
    return previous;
}

}
