/*
 * Holds an empty class and has no includes of its own.
 */
#pragma once

class Menu {};
