#pragma once
// Moved to tests/support so that every test folder finds it.
#include "../support/prefix_fixture.h"
