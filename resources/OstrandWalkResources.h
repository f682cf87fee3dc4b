// The program's own resource module, generated from the sources in this folder.
#pragma once

#include "platform/resources/ResourceModule.h"

const kvp::ResourceModule& OstrandWalkResources();
