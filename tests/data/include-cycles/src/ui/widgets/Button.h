/*
 * Supplies an empty class without depending on further headers itself.
 */
#pragma once

class Button {};
