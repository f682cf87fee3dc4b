// The resource module built for the tests from tests/platform/resources.
#pragma once

#include "platform/resources/ResourceModule.h"

const kvp::ResourceModule& TestResourceModule();
