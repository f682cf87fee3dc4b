// Registration of the stored classes of formatted text.
#pragma once

// Enters the formatted-run classes in the class registry.
void RegisterTextFormatClasses();
