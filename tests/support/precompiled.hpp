// The headers every test program reads once, as a precompiled header: the
// test framework, the standard headers most tests use, and the printer of
// extended reals.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "support/extended_print.hpp"
