#pragma once
// How the reused modal windows are shown: above the SCADA display window the
// scheduler is attached to (CurrentParentWindow of the run state).

class QDialog;

// Shows a reused modal window with CurrentParentWindow as its transient
// parent, hiding it first when it is still visible; true when it was accepted.
bool showModal(QDialog* form);
