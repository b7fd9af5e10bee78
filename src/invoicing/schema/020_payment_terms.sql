/* The terms of a payment condition: the number of days, the kind of discount and its
   percentage. The debtor import of the accountancy package finds or makes its conditions by
   them. */
ALTER TABLE TBL_PAYMENT ADD KOR_LENGTH INTEGER;
ALTER TABLE TBL_PAYMENT ADD PAY_KORTING_KIND INTEGER;
ALTER TABLE TBL_PAYMENT ADD KOR_PERCENTAGE DOUBLE PRECISION;
