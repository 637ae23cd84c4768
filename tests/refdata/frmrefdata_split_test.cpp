#include "refdata_fixture.h"
