/*
 * Defines one empty class and includes nothing, ending include chains here.
 */
#pragma once

class Store {};
