// Fitting a multiline label's font to the texts it is to show, so that each
// reads whole where the label stands whatever fonts the machine has.
#pragma once

#include <string>
#include <vector>

#include "toolkit/control.h"

namespace tk {

// Keeps the label's font when every text, wrapped at the label's width, fits
// within its height; otherwise tries the same size in narrower faces
// (semi-condensed, then condensed), then the condensed face in sizes smaller
// by half a point, down to `minimumPoints`. Sets the first font that fits
// them all (the smallest tried when none does) and returns whether it fits.
// Call it after the label has its place, font and word wrap; setting a font
// property later starts from the property's font again.
bool FitLabelFont(Label& label, const std::vector<std::string>& texts, double minimumPoints = 7.0);

}  // namespace tk
