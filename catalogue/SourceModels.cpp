/*
 * Defines sourceModels; the empty braces value-initialise each of its sourceModelCount rows.
 */
#include "HeadphoneModel.h"
const std::array<HeadphoneModel, sourceModelCount> sourceModels {};
