/*
 * Defines destinationModels; the empty braces value-initialise each of its destinationModelCount
 * rows.
 */
#include "HeadphoneModel.h"
const std::array<HeadphoneModel, destinationModelCount> destinationModels {};
