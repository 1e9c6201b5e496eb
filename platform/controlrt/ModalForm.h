#pragma once
// Modal forms (the controls' own dialogs, the print dialog of a grid...) and
// the beep, through seams like the message boxes. showModal runs the form's
// exec() unless a handler is installed; a handler (tests, pagehost) gets the
// form instead, may fill its inputs, and returns the result the form would
// have ended with (QDialog::Accepted or Rejected), so nothing blocks.
// Beep sounds the desktop's bell unless a handler counts it instead.

#include <functional>

class QAbstractButton;
class QDialog;

namespace crt {

using ModalHandler = std::function<int(QDialog& form)>;

int showModal(QDialog& form);
ModalHandler setModalHandler(ModalHandler handler);  // returns the previous one

// The buttons a host presses for "OK" and "Cancel": the form's default push
// button, and the button the form names as its cancel button (Esc). Either
// may be missing (nullptr).
QAbstractButton* defaultButton(const QDialog& form);
void setCancelButton(QDialog& form, QAbstractButton* button);
QAbstractButton* cancelButton(const QDialog& form);

void Beep();
std::function<void()> setBeepHandler(std::function<void()> handler);

}
